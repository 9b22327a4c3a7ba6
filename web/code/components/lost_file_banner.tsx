// The notice above a file that was deleted (or became out of reach) while open: its text is kept, unsaved, to be saved under another path.
import { useState } from 'react';
import { Button } from '@zentrova-one/ui';
import { CODE_PAGE_TEXT as T } from './texts';

export interface LostFileBannerProps {
  path: string;
  why: 'deleted' | 'forbidden';
  onSaveAs(to: string): Promise<boolean>;
}

export function LostFileBanner({ path, why, onSaveAs }: LostFileBannerProps) {
  const [to, setTo] = useState(() => suggestedCopy(path));
  const [busy, setBusy] = useState(false);
  const target = to.trim();
  return (
    <div role="alert" data-testid="code-lost-banner" className="flex flex-wrap items-center gap-3 border-b border-error/40 bg-error/10 px-4 py-2 text-xs">
      <span className="flex-1">{why === 'deleted' ? T.lostDeleted : T.lostAccess}</span>
      <form
        className="flex items-center gap-2"
        onSubmit={(event) => {
          event.preventDefault();
          if (!target || busy) return;
          setBusy(true);
          void onSaveAs(target).finally(() => setBusy(false));
        }}
      >
        <input aria-label={T.saveAsPath} value={to} onChange={(e) => setTo(e.target.value)} className="h-7 w-56 rounded border border-border bg-surface px-2 font-mono text-xs" />
        <Button size="sm" variant="secondary" type="submit" disabled={!target || busy || why === 'forbidden'}>{T.saveAs}</Button>
      </form>
    </div>
  );
}

/** "src/app.ts" becomes "src/app copy.ts". */
export function suggestedCopy(path: string): string {
  const slash = path.lastIndexOf('/');
  const dot = path.lastIndexOf('.');
  return dot > slash + 1 ? `${path.slice(0, dot)} copy${path.slice(dot)}` : `${path} copy`;
}
