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
