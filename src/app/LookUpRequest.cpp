#include "app/LookUpRequest.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace app {
namespace {

constexpr int kSearchBoxMaxLength = 70;

bool namesAccessFile(const QString& argument)
{
    const QFileInfo file(argument);
    const QString suffix = file.suffix().toLower();
    return (suffix == QLatin1String("mdb") || suffix == QLatin1String("accdb")) && file.isFile();
}

} // namespace

QByteArray LookUpRequest::encode() const
{
    QJsonObject object;
    object.insert(QStringLiteral("word"), word);
    object.insert(QStringLiteral("dictionary"), dictionary);
    object.insert(QStringLiteral("selection"), selection);
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

LookUpRequest LookUpRequest::decode(const QByteArray& line)
{
    const QJsonObject object = QJsonDocument::fromJson(line.trimmed()).object();
    LookUpRequest request;
    request.word = object.value(QStringLiteral("word")).toString().left(kSearchBoxMaxLength);
    request.dictionary = object.value(QStringLiteral("dictionary")).toString();
    request.selection = object.value(QStringLiteral("selection")).toBool();
    return request;
}

LookUpRequest parseLookUp(const QStringList& arguments)
{
    LookUpRequest request;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--dictionary") && i + 1 < arguments.size()) {
            request.dictionary = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--dictionary="))) {
            request.dictionary = argument.mid(13);
        } else if (argument == QLatin1String("--selection")) {
            request.selection = true;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            continue;
        } else if (request.openFile.isEmpty() && namesAccessFile(argument)) {
            request.openFile = argument;
        } else if (request.word.isEmpty()) {
            request.word = argument.trimmed().left(kSearchBoxMaxLength);
        }
    }
    return request;
}

QString wordOfSelection(const QString& selected)
{
    const QString trimmed = selected.trimmed();
    const qsizetype end = trimmed.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    return trimmed.left(end < 0 ? trimmed.size() : end).trimmed().left(kSearchBoxMaxLength);
}

} // namespace app
