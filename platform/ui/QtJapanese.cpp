#include "QtJapanese.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Platform {
namespace {

// The few texts of Qt's print dialog that Qt's Japanese catalogue leaves in
// English (the page list, double-sided printing, the conflicts of a
// printer's options), keyed by Qt's context and source text. Qt's own
// catalogue is asked first; these stand only where it has nothing.
struct Missing {
    const char* context;
    const char* source;
    const char* japanese;
};

constexpr Missing kMissing[] = {
    {"QPrintSettingsOutput", "Pages", "ページ指定"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "ページまたは範囲をカンマで区切って指定します。範囲は二つの番号をハイフンでつないで指定します。"
     "例: 3,5-7,9 はページ 3、5、6、7、9 を印刷します。"},
    {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
    {"QPrintSettingsOutput", "Off", "しない"},
    {"QPrintSettingsOutput", "Long side binding", "長辺とじ"},
    {"QPrintSettingsOutput", "Short side binding", "短辺とじ"},
    {"QPrintDialog", "Invalid Pages Definition", "ページ指定の誤り"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges and "
     "make sure ranges do not intersect with each other.",
     "%1 は正しい書式ではありません。ページと範囲は「,」で区切り、範囲は「-」でつなぎ、範囲どうしが重ならないように"
     "指定してください。"},
    {"QPrintDialog", "Duplex Settings Conflicts", "両面印刷の設定の競合"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "両面印刷の設定が競合しています。直しますか?"},
    {"QPrintPropertiesWidget", "Advanced", "詳細"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "競合しているオプションがあります。直してください。"},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", "ページ設定の競合"},
    {"QPrintPropertiesDialog", "There are conflicts in page setup options. Do you want to fix them?",
     "ページ設定のオプションが競合しています。直しますか?"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "詳細オプションの競合"},
    {"QPrintPropertiesDialog", "There are conflicts in some advanced options. Do you want to fix them?",
     "詳細オプションに競合しているものがあります。直しますか?"},
};

class MissingJapanese : public QTranslator {
public:
    explicit MissingJapanese(QObject* parent) : QTranslator(parent)
    {
        for (const Missing& m : kMissing)
            m_texts.insert(key(m.context, m.source), QString::fromUtf8(m.japanese));
    }

    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(n);
        if (disambiguation && *disambiguation)
            return {};
        return m_texts.value(key(context, source));
    }

    bool isEmpty() const override { return false; }

private:
    static QString key(const char* context, const char* source)
    {
        return QString::fromUtf8(context) + QChar(u'\x1f') + QString::fromUtf8(source);
    }

    QHash<QString, QString> m_texts;
};

} // namespace

bool InstallQtJapanese(QCoreApplication* app)
{
    if (!app) return false;
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* translator = new QTranslator(app);
    // "qt_ja" loads the catalogues of every Qt module that has one.
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Installed first, asked last: Qt's catalogue keeps every text it has.
    // It lives as long as Qt's catalogue.
    auto* missing = new MissingJapanese(translator);
    if (!QCoreApplication::installTranslator(missing) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    QObject::connect(translator, &QObject::destroyed, [] { installed = nullptr; });
    return true;
}

} // namespace Platform
