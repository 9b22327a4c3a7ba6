import type { NativeConfirm } from '@zentrova-one/ui';
import { dialog } from './plugins';
import { isDesktopShell } from './shell';

/**
 * Asking the member to confirm an action: the UI kit's `useConfirm`. Inside the shell the question is
 * the shell's own dialog (the web view never shows `window.confirm`), which start-up hands to the kit
 * as `nativeConfirm`; in a browser, or when the shell's dialog fails, the kit's dialog.
 */
export { useConfirm, CONFIRM_DIALOG_TEXT, type ConfirmRequest } from '@zentrova-one/ui';

/** The shell's OK/Cancel question; none outside the shell. */
export const nativeConfirm: NativeConfirm = (request) =>
  isDesktopShell()
    ? dialog.confirm(request.message, { title: request.title, kind: 'warning', okLabel: request.confirmLabel, cancelLabel: request.cancelLabel })
    : null;
