// Builds the empty schema databases into a folder (the build tree), named by
// the scripts they were built from; the scratch-database fixture copies them.
#include "db/SchemaScripts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: posschema FOLDER\n");
        return 2;
    }
    try {
        QDir dir(QString::fromLocal8Bit(argv[1]));
        if (!dir.mkpath("."))
            throw std::runtime_error("cannot create the folder " + dir.path().toStdString());
        for (const QString alias : {"POSSYS", "POSAPP", "POSSTK"}) {
            const QString name = db::schemaTemplateFileName(alias);
            for (const QString &old : dir.entryList({alias + "-*.FDB", alias + "-*.tmp"}, QDir::Files))
                if (old != name)
                    dir.remove(old);
            if (dir.exists(name))
                continue;
            // Built under a temporary name so that a reader never sees half a file.
            const QString partial = dir.filePath(name + ".tmp");
            QFile::remove(partial);
            db::createDatabase(partial, db::schemaDdl(alias));
            if (!QFile::rename(partial, dir.filePath(name)))
                throw std::runtime_error("cannot rename " + partial.toStdString());
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "posschema: %s\n", e.what());
        return 1;
    }
    return 0;
}
