import { ShieldAlert } from 'lucide-react';
import { Button } from '@zentrova-one/ui';
import { setActiveView } from '../../navigation';
import { PAGE_TEXT as T } from './page_texts';

/** The page for a view the member may not open. */
export function AccessDeniedPage() {
  return (
    <div data-testid="access-denied" className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center">
      <ShieldAlert aria-hidden className="size-10 text-text-muted" />
      <h1 className="text-lg font-semibold text-text">{T.accessDenied}</h1>
      <p className="max-w-md text-sm text-text-secondary">{T.accessDeniedText}</p>
      <Button onClick={() => setActiveView('home')}>{T.backHome}</Button>
    </div>
  );
}
