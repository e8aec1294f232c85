// The main of a benchmark that needs widgets: an application on the offscreen
// platform (no display needed), then every benchmark the file registered.
#pragma once

#include <QApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

inline int RunBenchmarksOffscreen(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
