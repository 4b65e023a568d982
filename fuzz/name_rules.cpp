// Renamer name rules: any name, position, count, code, texts and flag give
// a name or nothing without crashing, and a planned run never names a file
// "", a name with a leading dot (".", ".." and hidden names), or a name with
// "/" or NUL in it. Names are bytes, not necessarily UTF-8.
#include "pictarn/rules/name_rules.h"

#include "pictarn/rules/rename_plan.h"

#include <cstdlib>

namespace {

// The input is lines: flags (1 drop the extension, 2 "Tout renommer", 4 the
// first name selected), position, count, function code, name, prefix,
// suffix, then more names of the list ("*" in front: selected).
struct Lines {
    QList<QByteArray> lines;
    QByteArray at(qsizetype i) const { return i < lines.size() ? lines[i] : QByteArray(); }
    QString text(qsizetype i) const { return QString::fromUtf8(at(i)); }
    qint64 number(qsizetype i) const { return at(i).toLongLong(); }
};

bool fitsTheFolder(const QByteArray& name) {
    return !name.isEmpty() && !name.startsWith('.') && !name.contains('/') && !name.contains('\0');
}

void check(bool property) {
    if (!property)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const Lines in{QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n')};
    const qint64 flags = in.number(0);
    const vorlane::pictarn::NameRuleInput rule{
        in.at(4), in.number(1), in.number(2), in.text(3), in.text(5), in.text(6), (flags & 1) != 0};

    // The rule alone: a name for the two known codes, nothing for the others.
    const std::optional<QByteArray> name = vorlane::pictarn::newFileName(rule);
    const bool knownCode = rule.functionCode == vorlane::pictarn::functionNumerotation ||
                           rule.functionCode == vorlane::pictarn::functionRenommage;
    check(name.has_value() == knownCode);
    if (name) {
        check(name->startsWith(rule.prefix.toUtf8()));
        // A file name and texts free of "/" and NUL give a name free of them.
        const QByteArray parts = rule.name + rule.prefix.toUtf8() + rule.suffix.toUtf8();
        if (!parts.contains('/') && !parts.contains('\0'))
            check(!name->contains('/') && !name->contains('\0'));
    }

    // A whole run over the list, as the window plans it.
    vorlane::pictarn::RunRequest request;
    request.kind = flags & 2 ? vorlane::pictarn::RunKind::All : vorlane::pictarn::RunKind::Selected;
    request.functionCode = rule.functionCode;
    request.prefix = rule.prefix;
    request.suffix = rule.suffix;
    request.dropExtension = rule.dropExtension;
    request.names.push_back(rule.name);
    request.selected.push_back((flags & 4) != 0);
    for (qsizetype i = 7; i < in.lines.size(); ++i) {
        const bool selected = in.lines[i].startsWith('*');
        request.names.push_back(in.lines[i].mid(selected ? 1 : 0));
        request.selected.push_back(selected);
    }
    const vorlane::pictarn::RunPlan plan = vorlane::pictarn::planRun(request);
    if (plan.refusal)
        check(plan.renames.empty());
    for (const vorlane::pictarn::PlannedRename& rename : plan.renames) {
        check(fitsTheFolder(rename.newName));
        check(rename.newName != rename.oldName);
        check(request.names.contains(rename.oldName));
    }
    return 0;
}
