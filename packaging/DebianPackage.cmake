# cpack -G DEB: one package "prm" with both programs, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME prm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "prm developers <prm@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "учебный расчет параметров компоновки процессорного блока ЭВМ")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Расчет параметров (prm) ведет студента от задания (Nmax, числа интеграции уровней, принцип
компоновки, вид устройства) через окна этапов к таблицам параметров 1-9. Формулы берутся из
файла формул prm.ini; установленный файл только читается, свой файл пользователь создает в
~/.config/prm/. prm-cli выполняет ту же проверку и тот же расчет без окон.")
# The libraries the programs link are found by dpkg-shlibdeps; what Qt loads at run time (the
# display plugins) and the fonts the windows name are not, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-extra, hicolor-icon-theme")
include(CPack)
