/**
 * What the UI kit needs from the app that it may not import itself: the app's error humaniser
 * (used by `toastError`) and its stored-file download (used by `useAvatarUrl`).
 * The app hands them over once at start-up through `configureUiKit`.
 */
export interface UiKitSettings {
  humanizeError: (error: unknown, fallback: string) => string;
  downloadFile: ((fileId: string) => Promise<Blob>) | null;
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
};

export function configureUiKit(settings: Partial<UiKitSettings>): void {
  Object.assign(uiKitSettings, settings);
}
