// The diff window of one file between two refs of the repository.
import { lazy, Suspense } from 'react';
import { useQuery } from '@tanstack/react-query';
import { Loader2, X } from 'lucide-react';
import { Button } from '@zentrova-one/ui';
import * as api from '../api';
import { codeKeys } from '../keys';
import { codeLanguageFor } from '../lib/language';

const CodeDiffPane = lazy(() => import('./code_diff_pane'));

/** The texts at both refs, fetched together; an empty ref or a failed fetch counts as an empty text. */
export async function diffTexts(workspaceId: string, path: string, base: string, head: string) {
  const at = (ref: string) => (ref ? api.getRemoteFile(workspaceId, path, ref).then((f) => f.content, () => '') : Promise.resolve(''));
  const [original, modified] = await Promise.all([at(base), at(head)]);
  return { original, modified };
}

export function CodeDiffModal({ workspaceId, path, base, head, onClose }: { workspaceId: string; path: string; base: string; head: string; onClose(): void }) {
  const texts = useQuery({ queryKey: codeKeys.diffFile(workspaceId, path, base, head), queryFn: () => diffTexts(workspaceId, path, base, head) });
  return (
    <div role="dialog" aria-label={path} className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-6" data-testid="code-diff-modal">
      <div className="flex h-full w-full max-w-6xl flex-col overflow-hidden rounded-lg border border-border bg-surface">
        <header className="flex items-center gap-3 border-b border-border px-4 py-2 text-sm">
          <span className="font-mono font-medium">{path}</span>
          <span className="text-text-muted">{`${base} → ${head}`}</span>
          <span className="flex-1" />
          <Button size="icon" variant="ghost" aria-label="Close" onClick={onClose}><X /></Button>
        </header>
        <div className="min-h-0 flex-1">
          {texts.data ? (
            <Suspense fallback={<Loader2 className="m-4 size-5 animate-spin" />}>
              <CodeDiffPane language={codeLanguageFor(path)} original={texts.data.original} modified={texts.data.modified} />
            </Suspense>
          ) : (
            <Loader2 className="m-4 size-5 animate-spin" />
          )}
        </div>
      </div>
    </div>
  );
}
