// The Windows status codes (as winerror.h numbers them) that the registry and spooler
// stand-ins answer with, so that callers handle failures as they would on Windows.
#pragma once

namespace ostrel {

enum : long {
  kErrorSuccess = 0,
  kErrorFileNotFound = 2,
  kErrorAccessDenied = 5,
  kErrorInvalidHandle = 6,
  kErrorInvalidParameter = 87,
  kErrorInsufficientBuffer = 122,
  kErrorAlreadyExists = 183,
  kErrorMoreData = 234,
  kErrorNoMoreItems = 259,
  kErrorBadDb = 1009,            // a registry hive file is damaged
  kErrorRegistryIo = 1016,       // a registry hive file could not be read or written
  kErrorKeyDeleted = 1018,       // the open registry key was deleted meanwhile
  kRpcServerUnavailable = 1722,  // the spooler service is not running
  kErrorUnknownPort = 1796,
  kErrorUnknownPrinterDriver = 1797,
  kErrorInvalidPrinterName = 1801,
  kErrorPrinterAlreadyExists = 1802,
  kErrorUnknownPrintMonitor = 3000,
};

}  // namespace ostrel
