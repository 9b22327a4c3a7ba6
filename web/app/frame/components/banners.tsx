import { useEffect } from 'react';
import { useAppStore } from '../../navigation';
import { FRAME_TEXT as T } from './frame_texts';

/** Follows the browser's online and offline events into the connection state. */
export function useBrowserConnection(): void {
  useEffect(() => {
    const { setConnection } = useAppStore.getState();
    if (typeof navigator !== 'undefined' && navigator.onLine === false) setConnection('offline');
    const offline = () => setConnection('offline');
    const online = () => setConnection('connecting');
    window.addEventListener('offline', offline);
    window.addEventListener('online', online);
    return () => {
      window.removeEventListener('offline', offline);
      window.removeEventListener('online', online);
    };
  }, []);
}

/** The offline and syncing banners above the page. */
export function ConnectionBanners() {
  const connection = useAppStore((s) => s.connection);
  if (connection === 'offline') {
    return <div role="status" className="shrink-0 bg-warning px-4 py-1.5 text-center text-xs font-medium text-white">{T.offline}</div>;
  }
  if (connection === 'syncing') {
    return <div role="status" className="shrink-0 bg-info px-4 py-1.5 text-center text-xs font-medium text-white">{T.syncingBanner}</div>;
  }
  return null;
}
