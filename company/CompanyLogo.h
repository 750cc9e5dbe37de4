// How the company editors show the company logo: the images folder of the data folder holds
// "logo.bmp", and the company's "Logo" entry of Imageloc.ini names the picture to show.
#pragma once

#include <QString>

class QLabel;

namespace company {

// The images folder of a data folder.
QString imagesFolder(const QString& dataFolder);

// The logo file of an images folder: "logo.bmp" found without regard to case ("Logo.bmp" as the
// logo form accepts it), as a file system that ignores case would find it; empty when none.
QString logoFile(const QString& imagesFolder);

// Shows the logo of company `coyCode` in `picture`, or hides it when the images folder has no
// "logo.bmp" or the company's entry is empty. A picture that cannot be loaded is hidden and
// "Could not find logo  <path>. You need to reload!" returned for the editor to show; empty when
// there is nothing to tell.
QString showCompanyLogo(QLabel* picture, const QString& dataFolder, int coyCode);

} // namespace company
