#pragma once

#include <cstdint>

// The module's contract with its host. The module is a shared library that
// exports these functions by name, with C linkage:
//
//   DBSync(0, handle, 0)        once the host's database connection is open and
//                               before any window: `handle` is the address of
//                               the NUL-terminated UTF-8 Qt SQL connection name
//                               of that open connection; the first and third
//                               arguments are ignored.
//   Ex_F_ExtratoBancario(0, m)  any number of times: opens a statement list
//                               window, modally when m is true.
//   Ex_F_Cadastro(0, c, m)      any number of times after DBSync: opens the
//                               list window of a register, modally when m is
//                               true: c = 1 agencies, 2 current accounts, 3
//                               correspondences of bank texts (the host's
//                               "Cadastros" menu); another c opens nothing.
//   LibExit()                   once, right before unloading; nothing after it.
//
// Before DBSync the host writes its parameters (at least "*BDE*LANGUAGE")
// into ORVIK.ORVIK_SESSION on that connection. A failure inside DBSync, or
// while Ex_F_ExtratoBancario reads the server's clock, comes back to the
// caller as a C++ exception derived from std::exception.
extern "C" {
using DBSyncFunction = void (*)(std::intptr_t, std::intptr_t, std::intptr_t);
using Ex_F_ExtratoBancarioFunction = void (*)(std::intptr_t, bool);
using Ex_F_CadastroFunction = void (*)(std::intptr_t, int, bool);
using LibExitFunction = void (*)();
}

namespace module {
inline constexpr const char *kDBSync = "DBSync";
inline constexpr const char *kEx_F_ExtratoBancario = "Ex_F_ExtratoBancario";
inline constexpr const char *kEx_F_Cadastro = "Ex_F_Cadastro";
// Ex_F_Cadastro's register numbers.
inline constexpr int kCadastroAgencia = 1;
inline constexpr int kCadastroContaCorrente = 2;
inline constexpr int kCadastroCorrespondencia = 3;
inline constexpr const char *kLibExit = "LibExit";
} // namespace module
