// A later start of the program, for the tests: hands "WORD --dictionary
// CODE" over to the program listening on NAME, and tells by its exit status
// whether it was taken (0) or not (1).
//   lookup_child NAME WORD CODE
//   lookup_child NAME --listen-and-die   listens, then kills itself (a
//                                        program that died and left its socket)

#include "app/InstanceLink.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 3 && arguments[2] == QLatin1String("--listen-and-die")) {
        app::InstanceLink link(arguments[1]);
        if (!link.listen({}))
            return 2;
        std::fflush(stdout);
        std::raise(SIGKILL);
    }
    if (arguments.size() != 4)
        return 2;
    app::LookUpRequest request;
    request.word = arguments[2];
    request.dictionary = arguments[3];
    return app::InstanceLink(arguments[1]).handOver(request) ? 0 : 1;
}
