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

}  // namespace

bool IsLocaleDate(const std::string& text) {
  const QLocale locale = QLocale::system();
  const QString s = QString::fromStdString(plat::Cp1252ToUtf8(text)).trimmed();
  if (s.isEmpty()) return false;
  if (locale.language() == QLocale::C) return IsMonthDayYear(text);
  for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
    for (const QString& f : WithLongYear(locale.dateFormat(type)))
      if (locale.toDate(s, f).isValid()) return true;
    for (const QString& f : WithLongYear(locale.dateTimeFormat(type)))
      if (locale.toDateTime(s, f).isValid()) return true;
  }
  return false;
}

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
