import { useCallback, type ReactNode } from 'react';
import { Button, type ButtonProps } from '@zentrova-one/ui';
import { setActiveViewByName } from '../../app/navigation';
import { usePermissionContext } from '../../app/permissions';
import { offeredLink, type HomeLink } from '../lib/links';

/** Turns a link into a click handler when the member may follow it; null when it is not offered. */
export function useOfferedLink(): (link: HomeLink) => (() => void) | null {
  const { user } = usePermissionContext();
  return useCallback(
    (link: HomeLink) => {
      const offered = offeredLink(user, link);
      return offered ? () => setActiveViewByName(offered.view, offered.params) : null;
    },
    [user],
  );
}

/** A button that leads somewhere, shown only when the member may go there. */
export function LinkButton({ link, children, ...props }: { link: HomeLink; children: ReactNode } & Omit<ButtonProps, 'onClick'>) {
  const go = useOfferedLink()(link);
  if (!go) return null;
  return (
    <Button variant="ghost" size="sm" onClick={go} {...props}>
      {children}
    </Button>
  );
}
