import { useEffect } from 'react';
import { useNotificationCounts } from '../query';
import { ICON_SIZE, badgeLabel, drawBadgedIcon, windowTitle } from './lib/unread_badge';

const ICON_SELECTOR = 'link[rel~="icon"]';

/** Puts the unread total into the window title and onto the page icon; answers the total. */
export function useUnreadBadge(): number {
  const { data } = useNotificationCounts();
  const total = data?.total ?? 0;

  useEffect(() => {
    document.title = windowTitle(total);
  }, [total]);

  useEffect(() => {
    const links = [...document.querySelectorAll<HTMLLinkElement>(ICON_SELECTOR)];
    if (links.length === 0) return;
    const originals = links.map((link) => link.href);
    const label = badgeLabel(total);
    if (!label) return;
    let cancelled = false;
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = ICON_SIZE;
    const ctx = canvas.getContext('2d');
    if (!ctx) return;
    const icon = new Image();
    const paint = (loaded: boolean) => {
      if (cancelled) return;
      drawBadgedIcon(ctx, loaded ? icon : null, label);
      const url = canvas.toDataURL('image/png');
      for (const link of links) link.href = url;
    };
    icon.onload = () => paint(true);
    icon.onerror = () => paint(false);
    icon.src = originals[0]!;
    return () => {
      cancelled = true;
      links.forEach((link, i) => (link.href = originals[i]!));
    };
  }, [total]);

  return total;
}
