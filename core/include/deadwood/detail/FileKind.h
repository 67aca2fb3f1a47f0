#pragma once
// How messages name a file the program reads: the field data file, or one
// of the small tables of settings beside it. "Файл" in every case, so that
// one sentence serves each of them.

namespace deadwood {

struct FileKind {
  const char* subject;     // "Файл данных": a sentence begins with it
  const char* object;      // "файл данных": «Не удалось открыть …»
  const char* genitive;    // "файла данных": «Ошибка чтения …»
  const char* notText;     // after «содержит нулевые байты — », what it is not and what to give
  const char* notRegular;  // after «не является обычным файлом (…); », what to give
};

inline constexpr FileKind DataFileKind{"Файл данных", "файл данных", "файла данных",
                                       "это не текстовый файл данных; укажите файл с записями фрагментов",
                                       "укажите файл с записями"};
inline constexpr FileKind DensityTableKind{"Файл таблицы плотностей", "файл таблицы плотностей",
                                           "файла таблицы плотностей",
                                           "это не текстовая таблица; укажите таблицу плотностей (Код;Стадия;Плотность)",
                                           "укажите файл таблицы плотностей"};
inline constexpr FileKind StrataTableKind{"Файл таблицы стратов", "файл таблицы стратов", "файла таблицы стратов",
                                          "это не текстовая таблица; укажите таблицу стратов (Страт;Площадь)",
                                          "укажите файл таблицы стратов"};

}  // namespace deadwood
