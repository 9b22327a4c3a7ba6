import { useEffect, useState } from 'react';

export interface BlobUrlState {
  url: string | null;
  blob: Blob | null;
  loading: boolean;
  failed: boolean;
}

const IDLE: BlobUrlState = { url: null, blob: null, loading: false, failed: false };

/**
 * Loads a blob while `key` is non-null and gives it an object address; the
 * address is released when the key changes or the component goes away.
 * `load` tries its loaders in order until one answers.
 */
export function useBlobUrl(key: string | null, loaders: ReadonlyArray<() => Promise<Blob>>, wrap?: (blob: Blob) => Blob): BlobUrlState {
  const [state, setState] = useState<BlobUrlState>(IDLE);
  useEffect(() => {
    if (key === null) {
      setState(IDLE);
      return;
    }
    let cancelled = false;
    let url: string | null = null;
    setState({ ...IDLE, loading: true });
    void (async () => {
      for (const load of loaders) {
        try {
          const loaded = await load();
          if (cancelled) return;
          const blob = wrap ? wrap(loaded) : loaded;
          url = URL.createObjectURL(blob);
          setState({ url, blob, loading: false, failed: false });
          return;
        } catch {
          if (cancelled) return;
        }
      }
      setState({ ...IDLE, failed: true });
    })();
    return () => {
      cancelled = true;
      if (url) URL.revokeObjectURL(url);
    };
    // The loaders belong to the key: a new key means new loaders (callers pass fresh arrays every render).
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key]);
  return state;
}
