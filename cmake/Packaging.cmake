# `cpack` (scripts/package.sh) makes a Debian package of the installation. Its dependencies
# are the Debian packages of the shared libraries the programs link (dpkg-shlibdeps), plus
# what is loaded or read at run time: the Ghostscript library (psconv opens it by name),
# fonts for the pages, and Qt's platform plugins for the wizard.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert Notes mail databases to PDF, one file per item")
set(CPACK_PACKAGE_DESCRIPTION
    "Ostrel turns the items of Notes mail databases (NSF files) and Domino DXL exports\n\
(e-mails, calendar entries, tasks, journal entries, contacts) into one PDF per item,\n\
with the item's fields in a header block, its attachments in a folder beside it and\n\
the mailbox folders mirrored. It has a wizard and a command line (ostrelconv).")
set(CPACK_PACKAGE_CONTACT "Ostrel developers <ostrel@localhost>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libgs10 | libgs9, fonts-liberation2, fonts-dejavu-core, qt6-qpa-plugins")
# Items in Chinese, Japanese or Korean need these fonts on their pages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
include(CPack)
