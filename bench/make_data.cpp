// Writes the data files of the batch measurements:
//   deadwood-bench-data wide FILE [RECORDS]       a plot with gross typing errors
//                                                 (D1 up to 2000 cm, lengths up to 300 m)
//   deadwood-bench-data plots DIR [FILES [RECORDS]]  plot001.txt, … of plausible plots
//   deadwood-bench-data table FILE [PLOTS [RECORDS]]  the same plots as one table with a plot column
//   deadwood-bench-data spread FILE [RECORDS]     records over D1, D2 up to 61 cm, lengths up to 31 m
// The same seeds as the benchmarks, so the files hold the benchmarks' records.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "BenchData.h"

namespace {

void write(const std::filesystem::path& path, const std::vector<deadwood::DebrisRecord>& records) {
  std::ofstream out(path, std::ios::binary);
  out << deadwood::bench::dataFileText(records);
  out.close();
  if (!out) throw std::runtime_error("не удалось записать " + path.string());
}

int count(int argc, char** argv, int i, int otherwise) {
  if (argc <= i) return otherwise;
  const int n = std::stoi(argv[i]);
  if (n < 1) throw std::runtime_error(std::string("число должно быть не меньше 1: ") + argv[i]);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace deadwood::bench;
  try {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "wide" && argc >= 3) {
      write(argv[2], wideRecords(count(argc, argv, 3, 1000), 3));
    } else if (mode == "spread" && argc >= 3) {
      write(argv[2], spreadRecords(count(argc, argv, 3, 3000), 61));
    } else if (mode == "plots" && argc >= 3) {
      const std::filesystem::path dir = argv[2];
      std::filesystem::create_directories(dir);
      const int files = count(argc, argv, 3, 100), records = count(argc, argv, 4, 100);
      for (int i = 1; i <= files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "plot%03d.txt", i);
        write(dir / name, plotRecords(records, static_cast<std::uint32_t>(1000 + i)));
      }
    } else if (mode == "table" && argc >= 3) {
      std::ofstream out(argv[2], std::ios::binary);
      out << plotTableText(count(argc, argv, 3, 100), count(argc, argv, 4, 100));
      out.close();
      if (!out) throw std::runtime_error(std::string("не удалось записать ") + argv[2]);
    } else {
      std::cerr << "Использование:\n"
                   "  deadwood-bench-data wide ФАЙЛ [ЗАПИСЕЙ]\n"
                   "  deadwood-bench-data spread ФАЙЛ [ЗАПИСЕЙ]\n"
                   "  deadwood-bench-data plots ПАПКА [ФАЙЛОВ [ЗАПИСЕЙ]]\n"
                   "  deadwood-bench-data table ФАЙЛ [УЧАСТКОВ [ЗАПИСЕЙ]]\n";
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "deadwood-bench-data: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
