// bundlegen PAGE_FOLDER OUTPUT.cpp [STAMP]: the embedded file table of the built page.
#include "BundleSource.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: bundlegen PAGE_FOLDER OUTPUT.cpp [STAMP]\n";
        return 2;
    }
    try {
        const std::vector<tools::BundleFile> files = tools::ReadPageFolder(argv[1]);
        std::ostringstream source;
        tools::WriteBundleSource(files, source, &std::cout);
        // Leave an unchanged table untouched so the shell is not rebuilt for nothing.
        std::ifstream previous(argv[2], std::ios::binary);
        std::ostringstream old;
        old << previous.rdbuf();
        if (!previous || old.str() != source.str()) {
            std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
            out << source.str();
            if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
        }
        if (argc == 4) std::ofstream(argv[3], std::ios::trunc) << files.size() << "\n";
        std::cout << "bundlegen: " << files.size() << " files from " << argv[1] << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "bundlegen: " << error.what() << "\n";
        return 1;
    }
}
