#include "lang/InterfaceLanguages.h"

namespace lang {

int interfaceLanguageOf(const QString& name)
{
    for (std::size_t i = 0; i < kInterfaceLanguages.size(); ++i) {
        if (name == QLatin1String(kInterfaceLanguages[i].name))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace lang
