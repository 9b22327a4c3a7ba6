/** A native OK/Cancel question (true for OK), or null where there is none (a plain browser). */
export type NativeConfirm = (request: { message: string; title?: string; confirmLabel: string; cancelLabel: string }) => Promise<boolean> | null;

/**
 * What the UI kit needs from the app that it may not import itself: the app's error humaniser
 * (used by `toastError`), its stored-file download (used by `useAvatarUrl`) and, inside the desktop
 * shell, its native confirmation question (used by `useConfirm`).
 * The app hands them over once at start-up through `configureUiKit`.
 */
export interface UiKitSettings {
  humanizeError: (error: unknown, fallback: string) => string;
  downloadFile: ((fileId: string) => Promise<Blob>) | null;
  nativeConfirm: NativeConfirm | null;
}

/** Until the app configures the kit: the error's own text, else the fallback. */
function plainErrorText(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message.trim()) return error.message;
  if (typeof error === 'string' && error.trim()) return error;
  return fallback;
}

export const uiKitSettings: UiKitSettings = {
  humanizeError: plainErrorText,
  downloadFile: null,
  nativeConfirm: null,
};

export function configureUiKit(settings: Partial<UiKitSettings>): void {
  Object.assign(uiKitSettings, settings);
}
