#include "BenchData.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace benchdata {

QString sourceFile(const char* program, const char* fallback) {
    const QString path = qEnvironmentVariable("QUORVAN_BENCH_DB", QString::fromUtf8(fallback));
    if (QFileInfo::exists(path)) return path;
    std::fprintf(stderr, "%s: %s is missing; scripts/bench makes it\n", program, qPrintable(path));
    return {};
}

bool freshCopy(const QString& source, const QString& copy) {
    QFile::remove(copy);
    if (!QFile::copy(source, copy)) return false;
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    ::sync();
    return true;
}

int run(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchdata
