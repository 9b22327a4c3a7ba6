/**
 * Stand-in for the desktop bridge module until it lands: the clipboard wrapper
 * and the deep-link entry the start-up root uses. Only meeting join links are
 * recognised here; the full router replaces this file.
 */
import { useEffect, useRef } from 'react';
import { invokeShell, isDesktopShell, listenShell } from '../platform/runtime';

const JOIN_TOKEN = /^[A-Za-z0-9_-]+\.\d+\.[0-9a-f]{64}$/;

/** The guest join token a meeting link carries, or null. */
export function extractMeetingJoinToken(text: string | null | undefined): string | null {
  const trimmed = (text ?? '').trim();
  if (!trimmed) return null;
  const segment = /\/join\/([^/?#\s]+)/.exec(trimmed)?.[1];
  let candidate = trimmed;
  if (segment !== undefined) {
    try {
      candidate = decodeURIComponent(segment);
    } catch {
      return null;
    }
  }
  return JOIN_TOKEN.test(candidate) ? candidate : null;
}

/** Copies text; the stand-in uses the page's clipboard. */
export async function copyToClipboard(text: string): Promise<void> {
  await navigator.clipboard.writeText(text);
}

export interface DeepLinkHandlers {
  /** A meeting join link arrived: the root switches to guest mode with its token. */
  onGuestToken(token: string): void;
}

function urlsOf(payload: unknown): string[] {
  if (typeof payload === 'string') return [payload];
  return Array.isArray(payload) ? payload.filter((u): u is string => typeof u === 'string') : [];
}

/** Inside the shell: the launch link once, then every link handed over while the page lives. */
export function useDeepLinks(handlers: DeepLinkHandlers): void {
  const latest = useRef(handlers);
  latest.current = handlers;
  useEffect(() => {
    if (!isDesktopShell()) return;
    let live = true;
    const route = (payload: unknown) => {
      for (const url of urlsOf(payload)) {
        const token = extractMeetingJoinToken(url);
        if (token && live) {
          latest.current.onGuestToken(token);
          return;
        }
      }
    };
    invokeShell('get_deep_link').then(route, () => {});
    const stop = listenShell('deep-link://new-url', route);
    return () => {
      live = false;
      void stop.then((unlisten) => unlisten());
    };
  }, []);
}

export function DeepLinkRouter(props: DeepLinkHandlers): null {
  useDeepLinks(props);
  return null;
}
