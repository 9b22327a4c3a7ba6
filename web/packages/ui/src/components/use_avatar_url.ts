import { useEffect, useState } from 'react';
import { uiKitSettings } from '../ui_kit_settings';

/**
 * The stored image `fileId` as an object address for an <img>. None while loading, on failure,
 * or without an id. The address is released when the id changes or the component goes.
 */
export function useAvatarUrl(fileId: string | null | undefined): string | null {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    setUrl(null);
    const download = uiKitSettings.downloadFile;
    if (!fileId || !download) return;
    let current = true;
    let made: string | null = null;
    download(fileId)
      .then((blob) => {
        if (!current) return;
        made = URL.createObjectURL(blob);
        setUrl(made);
      })
      .catch(() => {
        // A missing picture falls back to the icon; nothing to report.
      });
    return () => {
      current = false;
      if (made) URL.revokeObjectURL(made);
    };
  }, [fileId]);
  return url;
}
