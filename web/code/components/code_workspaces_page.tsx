// The list of code workspaces with a small form to start one.
import { useState } from 'react';
import { FolderGit2 } from 'lucide-react';
import { Button, Input } from '@zentrova-one/ui';
import { setActiveView } from '../../app/navigation';
import { useCodeWorkspaces, useCreateCodeWorkspace } from '../queries';
import type { CodeWorkspaceMode } from '../types';
import { CODE_LIST_TEXT as T } from './texts';

export function CodeWorkspacesPage() {
  const [status, setStatus] = useState<'active' | 'archived'>('active');
  const list = useCodeWorkspaces({ status });
  const create = useCreateCodeWorkspace();
  const [name, setName] = useState('');
  const [mode, setMode] = useState<CodeWorkspaceMode>('live');
  const open = (id: string) => setActiveView('code-workspace', { codeWorkspaceId: id });
  const submit = () => {
    if (!name.trim()) return;
    create.mutate({ name: name.trim(), mode }, { onSuccess: (w) => { setName(''); open(w.id); } });
  };
  return (
    <div className="mx-auto flex max-w-3xl flex-col gap-4 p-6" data-testid="code-workspaces-page">
      <h1 className="text-xl font-semibold text-text">{T.title}</h1>
      <form className="flex flex-wrap items-end gap-2" onSubmit={(e) => { e.preventDefault(); submit(); }}>
        <label className="flex flex-1 flex-col gap-1 text-xs text-text-secondary">
          {T.name}
          <Input value={name} onChange={(e) => setName(e.target.value)} />
        </label>
        <label className="flex flex-col gap-1 text-xs text-text-secondary">
          {T.mode}
          <select className="h-9 rounded border border-border bg-surface px-2 text-sm text-text" value={mode} onChange={(e) => setMode(e.target.value as CodeWorkspaceMode)}>
            <option value="live">{T.live}</option>
            <option value="review">{T.review}</option>
          </select>
        </label>
        <Button type="submit" disabled={!name.trim() || create.isPending}>{T.create}</Button>
      </form>
      <div className="flex gap-2 text-xs">
        {(['active', 'archived'] as const).map((s) => (
          <button key={s} type="button" aria-pressed={status === s} className={status === s ? 'font-semibold text-text' : 'text-text-muted'} onClick={() => setStatus(s)}>
            {s === 'active' ? T.active : T.archived}
          </button>
        ))}
      </div>
      <ul className="divide-y divide-border rounded border border-border">
        {(list.data ?? []).map((w) => (
          <li key={w.id}>
            <button type="button" className="flex w-full items-center gap-3 px-4 py-3 text-left hover:bg-surface-hover" onClick={() => open(w.id)}>
              <FolderGit2 className="size-4 text-text-muted" />
              <span className="flex-1">
                <span className="block text-sm font-medium text-text">{w.name}</span>
                {w.description && <span className="block text-xs text-text-muted">{w.description}</span>}
              </span>
              <span className="text-xs text-text-muted">{w.mode === 'live' ? T.live : T.review}</span>
            </button>
          </li>
        ))}
        {list.isSuccess && list.data.length === 0 && <li className="px-4 py-6 text-center text-sm text-text-muted">{T.empty}</li>}
      </ul>
    </div>
  );
}

export default CodeWorkspacesPage;
