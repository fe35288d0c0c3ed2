/*
 * Runs Qt's event loop once InitInstance accepts the command line; otherwise exits with 1.
 */
#include "app/KelvoraLiteApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    CKelvoraLiteApp kelvoraLite;
    if (!kelvoraLite.InitInstance(std::vector<std::string>(argv, argv + argc)))
        return 1;
    return QApplication::exec();
}
