/**
 * The outside services the message format calls: opening an address in the system browser, saving a
 * file and copying text. The app provides the desktop bridge's versions once with
 * <MessageFormatProvider>; without one, links open in a new browser tab, downloads go through an
 * anchor and copying uses the browser clipboard.
 */
import { createContext, useContext, type ReactNode } from 'react';

export type OpenExternalUrl = (url: string) => void | Promise<void>;
export type SaveBlobToDisk = (blob: Blob, fileName: string) => unknown;
export type CopyToClipboard = (text: string) => Promise<void>;

export interface MessageFormatSeams {
  /** Opens an http(s) address outside the app (the desktop bridge's `openExternalUrl`). */
  openExternalUrl?: OpenExternalUrl;
  /** Saves a file made in the client (the upload layer's `saveBlobToDisk`). */
  saveBlobToDisk?: SaveBlobToDisk;
  copyToClipboard?: CopyToClipboard;
}

const SeamsContext = createContext<MessageFormatSeams>({});

export function MessageFormatProvider({ children, ...seams }: MessageFormatSeams & { children: ReactNode }) {
  return <SeamsContext.Provider value={seams}>{children}</SeamsContext.Provider>;
}

export interface ResolvedSeams {
  openExternalUrl: OpenExternalUrl | undefined;
  saveBlobToDisk: SaveBlobToDisk;
  copyToClipboard: CopyToClipboard;
}

export function useMessageFormatSeams(): ResolvedSeams {
  const seams = useContext(SeamsContext);
  return {
    openExternalUrl: seams.openExternalUrl,
    saveBlobToDisk: seams.saveBlobToDisk ?? saveWithAnchor,
    copyToClipboard: seams.copyToClipboard ?? ((text) => navigator.clipboard.writeText(text)),
  };
}

/** Browser download of a blob under a file name, for use outside the desktop shell. */
function saveWithAnchor(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const anchor = document.createElement('a');
  anchor.href = url;
  anchor.download = fileName;
  anchor.rel = 'noopener';
  anchor.click();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}
