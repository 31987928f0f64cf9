#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <vector>

// Records of comma-separated values (RFC 4180) through libcsv: every field quoted on the way out,
// a quote inside doubled; strict on the way in. Widget-free.
namespace Brivane::Csv {

using TRecord = QList<QByteArray>;

// One record and its CR LF, appended to out.
void AppendRecord(QByteArray& out, const TRecord& fields);
// Every record of the text; throws Quillon::Error when it is not well formed.
std::vector<TRecord> ParseRecords(QByteArrayView text);

} // namespace Brivane::Csv
