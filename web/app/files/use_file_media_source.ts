import { useCallback, useEffect, useRef, useState, type SyntheticEvent } from 'react';
import { downloadFile, getFile } from './api';

export interface FileMediaSource {
  /** The address to play: the file store's signed address, else an object address of the bytes. */
  src: string | null;
  /** Nothing could be loaded (the record and the bytes both failed, or the refreshed address failed too). */
  error: unknown;
  /** For the media element: a failed signed address (it may have expired) is read afresh once. */
  onError(event: SyntheticEvent<HTMLMediaElement>): void;
  /** For the media element: after a refresh, playing goes on where it stopped. */
  onLoadedMetadata(event: SyntheticEvent<HTMLMediaElement>): void;
}

type Loaded = { src: string; signed: boolean };

async function loadSource(fileId: string): Promise<Loaded> {
  const record = await getFile(fileId);
  if (record.downloadUrl) return { src: record.downloadUrl, signed: true };
  return { src: URL.createObjectURL(await downloadFile(fileId)), signed: false };
}

/**
 * Where a stored video or sound plays from. The file store's signed address comes first: the
 * media element streams it (ranges, seeking) and a long recording is never held whole in the
 * page, and the member's session token is not needed for it. A record without one (a file
 * not processed yet) is read whole with the session and played from an object address.
 */
export function useFileMediaSource(fileId: string | null): FileMediaSource {
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const [error, setError] = useState<unknown>(null);
  const refreshed = useRef(false);
  const resumeAt = useRef(0);
  const alive = useRef(true);

  useEffect(() => {
    alive.current = true;
    refreshed.current = false;
    resumeAt.current = 0;
    setLoaded(null);
    setError(null);
    if (fileId === null) return;
    let made: string | null = null;
    loadSource(fileId).then(
      (source) => {
        if (!source.signed) made = source.src;
        if (alive.current) setLoaded(source);
        else if (made) URL.revokeObjectURL(made);
      },
      (e: unknown) => alive.current && setError(e),
    );
    return () => {
      alive.current = false;
      if (made) URL.revokeObjectURL(made);
    };
  }, [fileId]);

  const onError = useCallback(
    (event: SyntheticEvent<HTMLMediaElement>) => {
      if (!fileId || !loaded) return;
      if (!loaded.signed || refreshed.current) {
        setError(event.currentTarget.error ?? new Error('The file could not be played'));
        return;
      }
      refreshed.current = true;
      resumeAt.current = event.currentTarget.currentTime;
      getFile(fileId).then(
        (record) => {
          if (!alive.current) return;
          if (record.downloadUrl) setLoaded({ src: record.downloadUrl, signed: true });
          else setError(new Error('The file could not be played'));
        },
        (e: unknown) => alive.current && setError(e),
      );
    },
    [fileId, loaded],
  );

  const onLoadedMetadata = useCallback((event: SyntheticEvent<HTMLMediaElement>) => {
    if (resumeAt.current > 0) event.currentTarget.currentTime = resumeAt.current;
    resumeAt.current = 0;
  }, []);

  return { src: loaded?.src ?? null, error, onError, onLoadedMetadata };
}
