// Qt outside the wizard.
#include <QString>
