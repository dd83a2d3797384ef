#include "GUI/INCLUDE/GLOBAL.h"

#include <QApplication>

// The resources live in a static library, whose registration the linker
// would drop unless something refers to it.
static void register_resources() {
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(help);
}

namespace global {

void init_resources() { register_resources(); }

QIcon icon(const char* theme_name, const char* resource) {
    return QIcon::fromTheme(QString::fromLatin1(theme_name), QIcon(QString::fromLatin1(resource)));
}

QIcon icon(const char* theme_name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(theme_name), QApplication::style()->standardIcon(fallback));
}

QIcon program_icon() {
    QIcon result(QStringLiteral(":/icons/quindle.png"));
    result.addFile(QStringLiteral(":/icons/quindle-256.png"));
    return result;
}

} // namespace global
