/*
 * Pumps the thread's messages: one consumed by Form1 or IsDialogMessageW skips translation and
 * dispatch, and 0 or -1 from GetMessageW ends the loop.
 */
#include "win32/Boucle.h"

#include "win32/Ulumo1.h"

void DistribueMessage(MSG& message) {
  if (Form1 != nullptr && Form1->Handle() != nullptr &&
      (Form1->ToucheClasseur(message) || IsDialogMessageW(Form1->Handle(), &message)))
    return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int BoucleMessages() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DistribueMessage(message);
  return static_cast<int>(message.wParam);
}
