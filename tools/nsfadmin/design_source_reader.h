// Reads design source files (the XML dialect described in docs/design-sources.md).
#pragma once

#include "design_source.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <string>
#include <vector>

namespace nsfadmin {

// A source that cannot be used. what() reads "FILE:LINE: message" (line 0 when the file
// itself could not be read).
class DesignSourceError : public std::runtime_error {
public:
    DesignSourceError(const std::string &file, int line, const std::string &message);
    int line() const { return line_; }

private:
    int line_;
};

// Parses one source; fileName is only used in error texts and DesignElement::sourceFile.
DesignElement readDesignSource(const QByteArray &xml, const std::string &fileName);

// Reads every *.xml file of a folder (a file-system folder or a Qt resource folder such as
// ":/template"), in file-name order, as readDesignSourceFile reads them: what is not a
// regular file is skipped. Two sources for the same element are an error.
std::vector<DesignElement> readDesignFolder(const QString &folder);

}  // namespace nsfadmin
