/** Content ideas: the backlog of titles and notes, saved by hand or generated with AI, turned into drafts. */
import { useState, type FormEvent } from 'react';
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Button, PageHeader, toast } from '@zentrova-one/ui';
import { useAppStore } from '../../app/navigation';
import { useActiveOrganisation } from '../../app/query';
import { socialApi } from '../api';
import { socialKeys } from '../keys';
import { dayMonthYear, ideasFromAnswer } from '../lib/campaigns';
import { hasSocialPermission } from '../lib/rights';
import { useSocialMutation, useSocialPermissions } from '../queries';
import type { SocialIdea } from '../types';

export const IDEAS_TEXT = {
  title: 'Content Ideas',
  subtitle: 'Capture ideas, generate new ones with AI and turn them into posts.',
  newIdea: 'New Idea',
  generate: 'Generate with AI',
  generating: 'Generating…',
  ideaTitle: 'Idea title *',
  notes: 'Notes, angle, references…',
  save: 'Save Idea',
  saved: 'Idea saved',
  createDraft: 'Create Draft',
  markUsed: 'Mark used',
  empty: 'No ideas yet — add one manually or generate with AI.',
  aiUnavailable: 'AI assistant unavailable',
  generated: (n: number) => `${n} ${n === 1 ? 'idea' : 'ideas'} generated and saved`,
  draftCreated: 'Draft created — continue in Compose',
  aiPrompt: 'Generate 3 social media content ideas for a team collaboration SaaS product',
  aiNotes: 'AI generated',
};

const inputClass = 'rounded-md border border-border bg-surface px-2 py-1.5 text-sm text-text';

/**
 * Asks the AI for ideas and saves each, one after another; answers how many were saved. A save
 * that fails stops the run, and the ideas saved before it stay.
 */
export async function generateIdeas(): Promise<number | null> {
  const answer = await socialApi.aiAssist({ kind: 'ideas', prompt: IDEAS_TEXT.aiPrompt });
  if (answer.status !== 'ok' || !answer.text) return null;
  let saved = 0;
  for (const title of ideasFromAnswer(answer.text)) {
    await socialApi.createIdea({ title, notes: IDEAS_TEXT.aiNotes, source: 'ai' });
    saved += 1;
  }
  return saved;
}

function IdeaCard({ idea, may }: { idea: SocialIdea; may: boolean }) {
  const draft = useSocialMutation(() => socialApi.createPost({ title: idea.title, caption: idea.notes || idea.title, accountIds: [] }));
  const used = useSocialMutation(() => socialApi.updateIdea(idea.id, { status: 'used' }));
  return (
    <article className="flex flex-col gap-2 rounded-lg border border-border p-3">
      <div className="flex items-start justify-between gap-2">
        <h3 className="font-medium text-text">{idea.title}</h3>
        <span className="rounded-full bg-border px-2 py-0.5 text-xs text-text-secondary">{idea.status}</span>
      </div>
      {idea.notes && <p className="text-sm text-text-secondary">{idea.notes}</p>}
      <p className="text-xs text-text-secondary">{`${idea.source ?? 'manual'} · ${dayMonthYear(idea.createdAt, undefined)}`}</p>
      {may && idea.status !== 'used' && (
        <div className="flex gap-2">
          <Button size="sm" disabled={draft.isPending} onClick={() => draft.mutate(undefined, {
            onSuccess: () => { toast.success(IDEAS_TEXT.draftCreated); useAppStore.getState().setSocialTab('compose'); },
          })}>{IDEAS_TEXT.createDraft}</Button>
          <Button size="sm" variant="secondary" disabled={used.isPending} onClick={() => used.mutate(undefined)}>{IDEAS_TEXT.markUsed}</Button>
        </div>
      )}
    </article>
  );
}

/** The organisation's content ideas and the ways to add to them. */
export function SocialIdeas() {
  const may = hasSocialPermission(useSocialPermissions(), 'social.idea.create');
  const active = useActiveOrganisation().id !== null;
  const ideas = useQuery({ queryKey: socialKeys.ideas(), queryFn: socialApi.ideas, enabled: active });
  const client = useQueryClient();
  const [form, setForm] = useState<{ title: string; notes: string } | null>(null);
  const [generating, setGenerating] = useState(false);
  const save = useSocialMutation((body: { title: string; notes?: string }) => socialApi.createIdea(body));

  const submit = (e: FormEvent) => {
    e.preventDefault();
    if (!form) return;
    const notes = form.notes.trim();
    save.mutate({ title: form.title.trim(), ...(notes ? { notes } : {}) }, { onSuccess: () => { toast.success(IDEAS_TEXT.saved); setForm(null); } });
  };
  const generate = async () => {
    setGenerating(true);
    try {
      const saved = await generateIdeas();
      if (saved === null) toast.error(IDEAS_TEXT.aiUnavailable);
      else toast.success(IDEAS_TEXT.generated(saved));
    } catch (error) {
      toast.error((error instanceof Error && error.message) || IDEAS_TEXT.aiUnavailable);
    } finally {
      setGenerating(false);
      void client.invalidateQueries({ queryKey: socialKeys.all() });
    }
  };

  if (ideas.isPending) return <p className="text-sm text-text-secondary">Loading…</p>;
  if (ideas.isError) return <p role="alert" className="text-sm text-error">{ideas.error.message || 'Something went wrong'}</p>;

  return (
    <div className="flex flex-col gap-4">
      <PageHeader title={<div><h1 className="text-xl font-semibold">{IDEAS_TEXT.title}</h1><p className="text-sm text-text-secondary">{IDEAS_TEXT.subtitle}</p></div>}>
        {may && <Button variant="secondary" disabled={generating} onClick={() => void generate()}>{generating ? IDEAS_TEXT.generating : IDEAS_TEXT.generate}</Button>}
        {may && <Button onClick={() => setForm({ title: '', notes: '' })}>{IDEAS_TEXT.newIdea}</Button>}
      </PageHeader>
      {form && (
        <form onSubmit={submit} className="flex flex-col gap-2 rounded-lg border border-border p-3">
          <input aria-label={IDEAS_TEXT.ideaTitle} placeholder={IDEAS_TEXT.ideaTitle} className={inputClass} value={form.title} onChange={(e) => setForm({ ...form, title: e.target.value })} />
          <textarea aria-label={IDEAS_TEXT.notes} placeholder={IDEAS_TEXT.notes} className={inputClass} rows={3} value={form.notes} onChange={(e) => setForm({ ...form, notes: e.target.value })} />
          <div className="flex justify-end"><Button type="submit" disabled={!form.title.trim() || save.isPending}>{IDEAS_TEXT.save}</Button></div>
        </form>
      )}
      {ideas.data.length === 0 ? (
        <p className="py-8 text-center text-sm text-text-secondary">{IDEAS_TEXT.empty}</p>
      ) : (
        <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-3">{ideas.data.map((i) => <IdeaCard key={i.id} idea={i} may={may} />)}</div>
      )}
    </div>
  );
}
