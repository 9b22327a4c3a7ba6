import type { MouseEvent, ReactNode } from 'react';
import { openExternalUrl } from '../../app/bridge';
import { setActiveView } from '../../app/navigation';
import { growthRoute, isExternalTarget, safeWebUrl, setGrowthFilterHandoff } from '../lib/nav';

export interface GrowthLinkProps {
  to?: string;
  href?: string;
  target?: string;
  rel?: string;
  onClick?: (event: MouseEvent<HTMLAnchorElement>) => void;
  className?: string;
  title?: string;
  children: ReactNode;
}

/** Opens a growth tab. */
export const openGrowthTab = (tab: string) => setActiveView('growth', { growthTab: tab });

/**
 * A link of the growth screens. Outside addresses open in the system browser through the shell's
 * opener (never in the web view), and only http and https addresses stay on the anchor; internal
 * paths become growth tabs, handing their query to the next screen.
 */
export function GrowthLink({ to, href, target, rel, onClick, className, title, children }: GrowthLinkProps) {
  const destination = to ?? href ?? '#';
  if (isExternalTarget(destination, target)) {
    const url = safeWebUrl(destination);
    return (
      <a
        href={url ?? '#'}
        target={target ?? '_blank'}
        rel={rel ?? 'noopener noreferrer'}
        className={className}
        title={title}
        onClick={(event) => {
          onClick?.(event);
          event.preventDefault();
          if (url) void openExternalUrl(url);
        }}
      >
        {children}
      </a>
    );
  }
  return (
    <a
      href="#"
      className={className}
      title={title}
      onClick={(event) => {
        onClick?.(event);
        event.preventDefault();
        const at = destination.indexOf('?');
        if (at !== -1) setGrowthFilterHandoff(destination.slice(at + 1));
        openGrowthTab(growthRoute(destination));
      }}
    >
      {children}
    </a>
  );
}
