# Values the device link and the editor need that are not ours to publish.
# The defaults are placeholders: set the real ones at configure time with -D.
set(RQ5_HID_VENDOR_ID "0x16D0" CACHE STRING "USB vendor id of the device (placeholder)")
set(RQ5_HID_REQUEST_SIGNATURE "0x51526135" CACHE STRING "32-bit signature that opens every device request (placeholder)")
set(RQ5_MAKER_WEB_ADDRESS "https://www.example.com/rq5" CACHE STRING "The maker's web site (placeholder)")
set(RQ5_UPDATER_DOWNLOAD_ADDRESS "https://www.example.com/rq5/updater" CACHE STRING "Download page of the firmware updater (placeholder)")
configure_file(${PROJECT_SOURCE_DIR}/cmake/Rq5Settings.h.in ${PROJECT_BINARY_DIR}/generated/Rq5Settings.h @ONLY)
