#include "app/localedate.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include "inputs/userinfo.h"
#include "platform/core/cp1252.h"

namespace {

// "M/d/yy" also as "M/d/yyyy": people type the whole year.
QStringList WithLongYear(const QString& format) {
  QStringList formats{format};
  if (format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"))) {
    QString longer = format;
    longer.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    formats << longer;
  }
  return formats;
}

bool IsDateOnly(const QString& s, const QLocale& locale) {
  if (locale.language() == QLocale::C) return IsMonthDayYear(plat::Utf8ToCp1252(s.toStdString()));
  for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
    for (const QString& f : WithLongYear(locale.dateFormat(type)))
      if (locale.toDate(s, f).isValid()) return true;
    for (const QString& f : WithLongYear(locale.dateTimeFormat(type)))
      if (locale.toDateTime(s, f).isValid()) return true;
  }
  return false;
}

// A time of day: the locale's own forms, or hours and minutes (and seconds)
// on the 24-hour clock or with the locale's AM/PM, with or without a blank
// before it.
bool IsTime(const QString& s, const QLocale& locale) {
  QStringList formats;
  for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat})
    formats << locale.timeFormat(type);
  formats << QStringLiteral("H:mm") << QStringLiteral("H:mm:ss") << QStringLiteral("h:mm AP")
          << QStringLiteral("h:mm:ss AP") << QStringLiteral("h:mmAP") << QStringLiteral("h:mm:ssAP");
  for (const QString& f : formats)
    if (locale.toTime(s, f).isValid()) return true;
  return false;
}

}  // namespace

bool IsDateInLocale(const std::string& text, const QLocale& locale) {
  const QString s = QString::fromStdString(plat::Cp1252ToUtf8(text)).trimmed();
  if (s.isEmpty()) return false;
  if (IsDateOnly(s, locale)) return true;
  // A date, blanks, and a time after them: each blank is tried as the place
  // where the date ends, since a long date has blanks of its own.
  for (qsizetype i = 1; i < s.size(); ++i) {
    if (!s[i].isSpace() || s[i - 1].isSpace()) continue;
    const QString time = s.mid(i).trimmed();
    if (IsTime(time, locale) && IsDateOnly(s.left(i), locale)) return true;
  }
  return false;
}

bool IsLocaleDate(const std::string& text) { return IsDateInLocale(text, QLocale::system()); }

std::string LocaleDateHint() {
  const QLocale locale = QLocale::system();
  if (locale.language() == QLocale::C) return "(mm/dd/yyyy)";
  const QString format = locale.dateFormat(QLocale::ShortFormat);
  QString hint;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    qsizetype run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    if (c == QLatin1Char('\'')) {  // quoted text stands as it is
      const qsizetype end = format.indexOf(QLatin1Char('\''), i + 1);
      hint += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
      i = end < 0 ? format.size() : end + 1;
      continue;
    }
    if (c == QLatin1Char('d')) hint += run <= 2 ? QStringLiteral("dd") : format.mid(i, run);
    else if (c == QLatin1Char('M')) hint += run <= 2 ? QStringLiteral("mm") : QStringLiteral("mmm");
    else if (c == QLatin1Char('y')) hint += QStringLiteral("yyyy");
    else hint += format.mid(i, run);
    i += run;
  }
  return plat::Utf8ToCp1252(("(" + hint.trimmed() + ")").toStdString());
}
