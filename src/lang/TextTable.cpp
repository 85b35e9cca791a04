#include "lang/TextTable.h"

#include <algorithm>
#include <array>

namespace lang {
namespace {

constexpr std::array<TextEntry, 80> kTable = {{
    {1000, "frmDic mFile", "&File"},
    {1001, "frmDic mFen", "&English - Czech"},
    {1002, "frmDic mFfr", "&France - Czech"},
    {1003, "frmDic mFge", "&Germany - Czech"},
    {1004, "frmDic mFit", "&Italy - Czech"},
    {1005, "frmDic mFsp", "&Spain - Czech"},
    {1006, "frmDic mFun", "&Universal - Czech"},
    {1007, "frmDic mFsep0", "-"},
    {1008, "frmDic mFexit", "E&xit"},
    {1009, "frmDic mDatabase", "&Database"},
    {1010, "frmDic mDfirst", "&First"},
    {1011, "frmDic mDprevious", "&Previous"},
    {1012, "frmDic mDnext", "&Next"},
    {1013, "frmDic mDlast", "&Last"},
    {1014, "frmDic mDsep0", "-"},
    {1015, "frmDic mDedit", "&Edit Database..."},
    {1016, "frmDic mLang", "&Language"},
    {1017, "frmDic mLcz", "&Czech"},
    {1018, "frmDic mLen", "&English"},
    {1019, "frmDic mLfr", "&France"},
    {1020, "frmDic mLde", "&Germany"},
    {1021, "frmDic mLit", "&Italy"},
    {1022, "frmDic mLsp", "&Spain"},
    {1023, "frmDic mLun", "&Universal"},
    {1024, "frmDic mHelp", "&Help"},
    {1025, "frmDic mHdic", "Lexara..."},
    {1026, "frmDic mHsep0", "-"},
    {1027, "frmDic mHabout; frmAbout title", "About Lexara..."},
    {1028, "frmDic obLang(0)", "English"},
    {1029, "frmDic obLang(1)", "France"},
    {1030, "frmDic obLang(2)", "Germany"},
    {1031, "frmDic obLang(3)", "Italy"},
    {1032, "frmDic obLang(4)", "Spain"},
    {1033, "frmDic obLang(5)", "Universal"},
    {1034, "frmDic, frmAdd cmdFirst", "To first record"},
    {1035, "frmDic, frmAdd cmdPrevious", "To previous record"},
    {1036, "frmDic, frmAdd cmdNext", "To next record"},
    {1037, "frmDic, frmAdd cmdLast", "To the last a record"},
    {1038, "frmDic cmdEdit", "Edit records in database"},
    {1039, "frmDic Label5; frmAdd Label4", "Find:"},
    {1040, "frmDic lblUniL1, lblUniL2", "English:"},
    {1041, "frmDic Label2, Label3; frmAdd Label2", "Czech:"},
    {1042, "frmDic Label6", "The pronunciation a words in Czech or note:"},
    {1043, "frmDic lblErr1", "Alas file with database isn't installed?"},
    {1044, "frmDic lblErr2", "Pleas you this file install!!!"},
    {1045, "frmDic lblErrL", "Alas file with language isn't installed?"},
    {1046, "frmAdd Label3", "What find:"},
    {1047, "frmAdd Label5", "Note:"},
    {1048, "frmAdd lblRemove", "You want really remove this record?"},
    {1049, "frmAdd cmdUni", "Words find on universal"},
    {1050, "frmAdd cmdCz", "Words find on Czech"},
    {1051, "frmSplash title", "  Splash Screen..."},
    {1052, "frmAbout Label15", "All rights reserved."},
    {1053, "frmAdd lblReply", "In record is practicable change. You want carry out saving?"},
    {1054, "frmAdd cmdAdd", "Add record"},
    {1055, "frmAdd cmdRemove", "Remove record"},
    {1056, "frmAdd cmdUpdate", "Update a database"},
    {1057, "frmAdd cmdCancel", "Edit record cancel"},
    {1058, "frmAdd, frmAbout cmdExit", "Close"},
    {1059, "frmAdd title", "  Edit records in database"},
    {1060, "frmAbout Label2", "Version:"},
    {1061, "frmAbout Label4", "Author:"},
    {1062, "frmAbout Label10", "Address:"},
    {1063, "frmAbout Label5", "Country:"},
    {1064, "frmAdd lblEmpty", "The record is empty. Type a word before saving."},
    {1065, "frmDic lblErrD", "The dictionary named in the settings is unknown; the English - Czech dictionary is opened."},
    {1066, "frmDic, frmAdd lblBusy", "Another program is using the database; waiting for it..."},
    {1067, "frmDic mView", "&View"},
    {1068, "frmDic mVlarger", "&Larger"},
    {1069, "frmDic mVsmaller", "&Smaller"},
    {1070, "frmDic mVnormal", "&Normal size"},
    {1080, "frmDic lblNothing", "Nothing begins with \"%1\"."},
    {1081, "frmDic lblDidYouMean", "Did you mean:"},
    {1082, "frmDic lblForm", "Dictionary form:"},
    {1083, "frmDic mDfullText", "Find in &text..."},
    {1084, "frmFullText lblFullText", "&Word to find in every entry (Enter):"},
    {1085, "frmFullText lblNoEntry", "No entry contains \"%1\"."},
    {1086, "frmDic mDspeak", "&Hear the word"},
    {1087, "frmDic lblNoSpeech", "Words cannot be spoken: no speech engine is installed (speech-dispatcher with espeak-ng)."},
    {1088, "frmDic lblNoVoice", "Words cannot be spoken: the speech engine has no voice for %1 (espeak-ng has one)."},
}};

} // namespace

std::span<const TextEntry> textTable()
{
    return kTable;
}

QString designText(TextId id)
{
    // The numbers in use are in order but not all contiguous.
    const auto it = std::lower_bound(kTable.begin(), kTable.end(), id,
                                     [](const TextEntry& e, TextId wanted) { return e.id < wanted; });
    if (it == kTable.end() || it->id != id)
        return {};
    return QString::fromUtf8(it->designText);
}

} // namespace lang
