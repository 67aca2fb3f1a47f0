#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "TempDir.h"
#include "deadwood/Failure.h"
#include "deadwood/ResultsFile.h"

namespace deadwood {
namespace {

TEST(ResultsFile, HeaderAndRunsShareTheirColumns) {
  testing::TempDir dir;
  {
    ResultsFile f(dir.dir() + "Carbon_test.txt", ",", dir.dir() + "test.txt");
    f.writeRun(12.5, 0.157079633, 3.14159265358979, 3100);
    f.writeRun(-1.5, 100000, 1e-05, 0);
  }
  const std::string text = dir.read("Carbon_test.txt");
  // After the spacing item each item starts at the next 14-column zone
  // (columns 1, 15, 29, …) that leaves at least one blank before it.
  EXPECT_EQ(text,
            "   Carbon_(t/ha)            Volum_(m3/ha)               Surface_(m2/ha)             Snag_Number\r\n"
            "    12,5       0,157079633   3,14159265358979            3100\r\n"
            "   -1,5        100000        1E-05         0\r\n");
}

TEST(ResultsFile, LongItemsMoveToTheNextZone) {
  const std::string items[4] = {"12345678901234567890123456", "a", "b", "c"};
  // 3 + 26 = 29 columns used: zone 29 has no blank before it, so 43.
  EXPECT_EQ(ResultsFile::layoutLine(items), "   12345678901234567890123456             a             b             c");
}

TEST(ResultsFile, ReplacesAnExistingFile) {
  testing::TempDir dir;
  dir.write("Carbon_x.txt", "old contents that are longer than the header line, which must all go away ...........");
  { ResultsFile f(dir.dir() + "Carbon_x.txt", ".", dir.dir() + "x.txt"); }
  EXPECT_EQ(dir.read("Carbon_x.txt"),
            "   Carbon_(t/ha)            Volum_(m3/ha)               Surface_(m2/ha)             Snag_Number\r\n");
}

TEST(ResultsFile, LinesAreOnDiskAsSoonAsWritten) {
  testing::TempDir dir;
  ResultsFile f(dir.dir() + "Carbon_x.txt", ".", dir.dir() + "x.txt");
  f.writeRun(1, 2, 3, 4);
  const std::string text = dir.read("Carbon_x.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);  // both lines, file still open
}

TEST(ResultsFile, RefusesAFileThatCannotBeCreatedWithTheReason) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "Carbon_x.txt");  // a folder in its place
  // A data file name of 250 bytes is fine; with "Carbon_" before it, over 255.
  const std::string longName = "Carbon_" + std::string(250, 'x') + ".txt";
  const std::pair<std::string, std::string> cases[] = {
      {dir.dir() + "Carbon_x.txt", "на этом месте папка"},
      {dir.dir() + longName, "слишком длинное имя файла"},
      {dir.dir() + "none/Carbon_x.txt", "нет такого файла или папки"},
  };
  for (const auto& [path, reason] : cases) {
    try {
      ResultsFile f(path, ".", dir.dir() + "x.txt");
      ADD_FAILURE() << path;
    } catch (const Failure& e) {
      EXPECT_EQ(std::string(e.what()), "Не удалось создать файл результатов " + path + ": " + reason);
    }
  }
  // Its name shown as the data file's texts are.
  try {
    ResultsFile f(dir.dir() + "none\x1B/Carbon_x.txt", ".", dir.dir() + "x.txt");
    ADD_FAILURE() << "created";
  } catch (const Failure& e) {
    EXPECT_EQ(std::string(e.what()),
              "Не удалось создать файл результатов " + dir.dir() + "none\\x1B/Carbon_x.txt: нет такого файла или папки");
  }
}

const std::string Header =
    "   Carbon_(t/ha)            Volum_(m3/ha)               Surface_(m2/ha)             Snag_Number\r\n";
const std::string Data = "Л,24.5,18,6.3\n";

// How the results file's place is taken before it is opened.
struct PlaceCase {
  std::string name;
  void (*prepare)(const testing::TempDir& dir);
  std::string message;  // after the folder
  std::string untouched;  // file that must keep its bytes
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

const PlaceCase placeCases[] = {
    {"LinkToAnotherFile",
     [](const testing::TempDir& dir) {
       dir.write("other.txt", "not ours\n");
       std::filesystem::create_symlink("other.txt", dir.path() / "Carbon_plot.txt");
     },
     "Файл результатов Carbon_plot.txt — символическая ссылка; через ссылку программа не пишет", "other.txt"},
    {"LinkToTheDataFile",
     [](const testing::TempDir& dir) {
       std::filesystem::create_symlink("plot.txt", dir.path() / "Carbon_plot.txt");
     },
     "Файл результатов Carbon_plot.txt — символическая ссылка; через ссылку программа не пишет", "plot.txt"},
    {"LinkToNowhere",
     [](const testing::TempDir& dir) {
       std::filesystem::create_symlink("nowhere.txt", dir.path() / "Carbon_plot.txt");
     },
     "Файл результатов Carbon_plot.txt — символическая ссылка; через ссылку программа не пишет", "plot.txt"},
    // Opened for writing, a pipe without a reader would wait for one forever.
    {"PipeWithoutAReader",
     [](const testing::TempDir& dir) { ASSERT_EQ(mkfifo((dir.path() / "Carbon_plot.txt").c_str(), 0600), 0); },
     "Файл результатов Carbon_plot.txt — не обычный файл (устройство или канал)", "plot.txt"},
    {"HardLinkToTheDataFile",
     [](const testing::TempDir& dir) {
       std::filesystem::create_hard_link(dir.path() / "plot.txt", dir.path() / "Carbon_plot.txt");
     },
     "Файл результатов Carbon_plot.txt — это сам файл данных plot.txt", "plot.txt"},
};

class ResultsFilePlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ResultsFilePlace, IsRefusedAndNothingIsWritten) {
  const PlaceCase& c = GetParam();
  testing::TempDir dir;
  dir.write("plot.txt", Data);
  c.prepare(dir);
  const std::string before = dir.read(c.untouched);
  try {
    ResultsFile f(dir.dir() + "Carbon_plot.txt", ".", dir.dir() + "plot.txt");
    FAIL() << "opened";
  } catch (const Failure& e) {
    std::string message = e.what();
    for (auto at = message.find(dir.dir()); at != std::string::npos; at = message.find(dir.dir()))
      message.erase(at, dir.dir().size());
    EXPECT_EQ(message, c.message);
  }
  EXPECT_EQ(dir.read(c.untouched), before);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "nowhere.txt"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultsFilePlace, ::testing::ValuesIn(placeCases),
                         [](const auto& info) { return info.param.name; });

TEST(ResultsFile, IsNotInheritedByProgramsStartedFromIt) {
  testing::TempDir dir;
  ResultsFile f(dir.dir() + "Carbon_x.txt", ".", dir.dir() + "x.txt");
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(fd.path(), ec) == dir.path() / "Carbon_x.txt") {
      EXPECT_EQ(fcntl(std::stoi(fd.path().filename().string()), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    }
  }
}

// A second writer, here a second open in the same process (flock locks
// belong to the open file, so this is what another program meets).
TEST(ResultsFile, ASecondWriterIsRefusedAndLeavesTheFirstsLines) {
  testing::TempDir dir;
  const std::string path = dir.dir() + "Carbon_x.txt";
  ResultsFile first(path, ".", dir.dir() + "x.txt");
  first.writeRun(1, 2, 3, 4);
  const std::string written = dir.read("Carbon_x.txt");
  try {
    ResultsFile second(path, ".", dir.dir() + "x.txt");
    FAIL() << "a second writer got the file";
  } catch (const Failure& e) {
    EXPECT_EQ(std::string(e.what()),
              "Файл результатов " + path + " уже записывает другая программа; дождитесь, пока она закончит");
  }
  EXPECT_EQ(dir.read("Carbon_x.txt"), written);
  first.writeRun(5, 6, 7, 8);
  const std::string text = dir.read("Carbon_x.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST(ResultsFile, IsLockedForAnotherProgramWhileOpen) {
  testing::TempDir dir;
  const std::string path = dir.dir() + "Carbon_x.txt";
  {
    ResultsFile f(path, ".", dir.dir() + "x.txt");
    const int other = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), -1);
    close(other);
  }
  const int other = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "still locked after closing";
  close(other);
}

// In a child with a file-size limit: the header and one run fit, the second
// run's line does not. The child sends back the message and exits.
TEST(ResultsFile, AFailedWriteCutsTheFileBackToItsLastWholeLine) {
  testing::TempDir dir;
  const std::string path = dir.dir() + "Carbon_x.txt";
  const std::string oneRun = ResultsFile::layoutLine({" 1.5", " 2.5", " 3.5", " 4"}) + "\r\n";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{Header.size() + oneRun.size() + 20, Header.size() + oneRun.size() + 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string message = "no failure";
    try {
      ResultsFile f(path, ".", dir.dir() + "x.txt");
      f.writeRun(1.5, 2.5, 3.5, 4);
      f.writeRun(1.5, 2.5, 3.5, 4);
    } catch (const Failure& e) {
      message = e.what();
    }
    if (write(pipeFds[1], message.data(), message.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipeFds[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(message, "Ошибка записи в файл результатов " + path + ": превышен допустимый размер файла");
  EXPECT_EQ(dir.read("Carbon_x.txt"), Header + oneRun);
}

}  // namespace
}  // namespace deadwood
