import type { ReactNode } from 'react';
import { isWebUrl } from '../lib/link_url';
import { useMessageFormatSeams, type OpenExternalUrl } from './format_seams';

export interface ExternalLinkProps {
  href: string;
  className?: string;
  children: ReactNode;
  /** Overrides the provider's opener for this link. */
  openExternalUrl?: OpenExternalUrl;
}

/**
 * An outside address. With an opener the click is taken over and the page never navigates; without
 * one it opens in a new tab without access to this page. Anything but http(s) is shown as text.
 */
export function ExternalLink({ href, className, children, openExternalUrl }: ExternalLinkProps) {
  const seams = useMessageFormatSeams();
  const open = openExternalUrl ?? seams.openExternalUrl;
  if (!isWebUrl(href)) return <span className={className}>{children}</span>;
  return (
    <a
      href={href}
      target="_blank"
      rel="noopener noreferrer"
      className={className}
      onClick={
        open
          ? (event) => {
              event.preventDefault();
              void open(href);
            }
          : undefined
      }
    >
      {children}
    </a>
  );
}
