import { useMemo, useRef, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { ArrowLeft, ChevronDown, Hash, Link2, Plus, Smile, Sparkles, X } from 'lucide-react';
import {
  Button, Dialog, DialogContent, DialogHeader, DialogTitle, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, cn, toast,
} from '@zentrova-one/ui';
import { useAppStore } from '../../app/navigation';
import { socialApi } from '../api';
import { socialKeys } from '../keys';
import {
  CAPTION_TEMPLATES, COMPOSER_STEPS, EMOJI_PALETTE, EMPTY_FORM, MAX_MEDIA, POST_KINDS, capMedia, captionLimit, composerBody, insertAt, offeredPlatforms,
  previewPlatform, scheduleZone, togglePlatform, typedTimeToIso, type ComposerForm, type PostKind,
} from '../lib/composer';
import { socialPlatformMeta } from '../lib/format';
import { hasSocialPermission } from '../lib/rights';
import { useSocialAccounts, useSocialCampaigns, useSocialMedia, useSocialOrganisation, useSocialPermissions, useSocialProviders } from '../queries';
import type { SocialPost, TargetValidation } from '../types';
import { AiPanel, PostPreview } from './composer_panels';
import { AssetThumb, MediaPicker } from './media_picker';

export const COMPOSER_TEXT = {
  title: 'Create Post',
  subtitle: 'Create, customise and schedule your content across multiple social media platforms.',
  back: 'Back to posts',
  saveDraft: 'Save as Draft',
  saveDraftItem: 'Save as draft',
  reviewSaveDraft: 'Save Draft',
  schedule: 'Schedule Post',
  scheduleItem: 'Schedule post',
  moreActions: 'More publishing actions',
  submit: 'Submit for approval',
  reviewSubmit: 'Submit for Approval',
  publish: 'Publish now',
  reviewPublish: 'Publish Now',
  drafted: 'Draft saved',
  submitted: 'Submitted for approval',
  scheduled: 'Post scheduled',
  publishing: 'Post publishing',
  pickTime: 'Pick a date & time on the Schedule step first',
  caption: 'Caption',
  captionPlaceholder: 'What would you like to share?',
  loadTemplate: 'Load Template',
  clearAll: 'Clear All',
  emoji: 'Emoji',
  hashtag: 'Insert hashtag',
  variable: 'Insert variable',
  link: 'Add link',
  generateWithAi: 'Generate with AI',
  captionGenerated: 'Caption generated',
  aiUnavailable: 'AI assistant unavailable',
  rephraseFirst: 'Write a caption first to rephrase',
  noPlatforms: 'Connect a social account to choose platforms.',
  connectFirst: (label: string) => `${label} — connect an account first`,
  addMedia: 'Add Media',
  addMediaHint: 'Images, videos or GIFs (up to 10)',
  selectMedia: 'Select Media',
  removeMedia: (name: string) => `Remove ${name} from the post`,
  linkField: 'Link (optional)',
  postTitle: 'Post title (internal)',
  notes: 'Internal notes',
  campaign: 'Campaign',
  noCampaign: 'None',
  noAccounts: 'No accounts',
  mediaLibrary: 'Media Library',
  mediaHint: 'Pick assets or upload new files — uploads are saved to the library automatically.',
  when: 'Date & time',
  zoneNote: 'Times use your organisation timezone. Approval must be granted before scheduling (if required).',
  savedState: (status: string, version: number) => `Draft saved · status ${status} · v${version}`,
  review: 'Review & Validate',
  validate: 'Validate targets',
  ready: 'Ready to publish',
  back2: 'Back',
  next: 'Next',
  notSet: 'Not set',
  none: 'none',
};

const field = 'h-8 w-full rounded-md border border-border bg-surface px-2 text-sm text-text';

/** "5 Mar 2026, 09:00" of a typed time as written. */
function typedLabel(text: string): string {
  const m = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}:\d{2})/.exec(text);
  if (!m) return COMPOSER_TEXT.notSet;
  const month = new Date(Date.UTC(2000, Number(m[2]) - 1, 1)).toLocaleString('en-GB', { month: 'short', timeZone: 'UTC' });
  return `${Number(m[3])} ${month} ${m[1]}, ${m[4]}`;
}

type Action = 'draft' | 'submit' | 'schedule' | 'publish';

/** One post for several accounts: caption, accounts, media, link and time; saved, then submitted, scheduled or published. */
export function PostComposer() {
  const permissions = useSocialPermissions();
  const client = useQueryClient();
  const accountsData = useSocialAccounts().data;
  const providersData = useSocialProviders().data;
  const mediaData = useSocialMedia().data;
  const accounts = useMemo(() => accountsData ?? [], [accountsData]);
  const providers = useMemo(() => providersData ?? [], [providersData]);
  const media = useMemo(() => mediaData ?? [], [mediaData]);
  const campaigns = useSocialCampaigns().data ?? [];
  const organisation = useSocialOrganisation();
  const zone = scheduleZone(organisation.timezone);

  const [step, setStep] = useState(0);
  const [kind, setKind] = useState<PostKind>('regular');
  const [form, setForm] = useState<ComposerForm>(EMPTY_FORM);
  const [scheduleAt, setScheduleAt] = useState('');
  const [savedPost, setSavedPost] = useState<SocialPost | null>(null);
  const [previewTab, setPreviewTab] = useState<string | null>(null);
  const [aiPrompt, setAiPrompt] = useState('');
  const [busy, setBusy] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [emojiOpen, setEmojiOpen] = useState(false);
  const [checks, setChecks] = useState<TargetValidation[] | null>(null);
  const captionRef = useRef<HTMLTextAreaElement>(null);
  const linkRef = useRef<HTMLInputElement>(null);
  const cursor = useRef<{ start: number; end: number } | null>(null);
  // The post as last saved, read by every action so a second save updates it even before a re-render.
  const saved = useRef<SocialPost | null>(null);

  const offered = useMemo(() => offeredPlatforms(accounts, providers), [accounts, providers]);
  const limit = captionLimit(accounts, form.accountIds);
  const byId = useMemo(() => new Map(media.map((m) => [m.id, m])), [media]);
  const chosenMedia = form.mediaAssetIds.map((id) => byId.get(id)).filter((m) => m !== undefined);
  const chosenPlatforms = [...new Set(accounts.filter((a) => form.accountIds.includes(a.id)).map((a) => a.provider))];
  const set = <K extends keyof ComposerForm>(key: K, value: ComposerForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const may = (permission: string) => hasSocialPermission(permissions, permission);

  const keep = (post: SocialPost) => {
    saved.current = post;
    setSavedPost(post);
  };

  const save = async (): Promise<SocialPost> => {
    const body = composerBody(form);
    const post = saved.current ? await socialApi.updatePost(saved.current.id, body) : await socialApi.createPost(body);
    keep(post);
    return post;
  };

  const run = async (action: Action) => {
    let at: string | null = null;
    if (action === 'schedule') {
      at = typedTimeToIso(scheduleAt, zone.zone);
      if (!at) {
        setStep(3);
        toast.error(COMPOSER_TEXT.pickTime);
        return;
      }
    }
    setBusy(true);
    try {
      const post = await save();
      if (action === 'draft') toast.success(COMPOSER_TEXT.drafted);
      if (action === 'submit') {
        keep(await socialApi.submitPost(post.id));
        toast.success(COMPOSER_TEXT.submitted);
      }
      if (action === 'schedule') {
        keep(await socialApi.schedulePost(post.id, at!, zone.name));
        toast.success(COMPOSER_TEXT.scheduled);
      }
      if (action === 'publish') {
        keep(await socialApi.publishPost(post.id));
        toast.success(COMPOSER_TEXT.publishing);
      }
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
      void client.invalidateQueries({ queryKey: socialKeys.all() });
    }
  };

  const validate = async () => {
    setBusy(true);
    try {
      const post = await save();
      setChecks(await socialApi.validatePost(post.id));
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
      void client.invalidateQueries({ queryKey: socialKeys.all() });
    }
  };

  const assist = async (assistKind: 'caption' | 'rephrase', prompt: string) => {
    setBusy(true);
    try {
      const provider = accounts.find((a) => a.id === form.accountIds[0])?.provider;
      const answer = await socialApi.aiAssist({ kind: assistKind, prompt, context: form.caption || undefined, provider });
      if (answer.status === 'ok' && answer.text) {
        set('caption', answer.text.trim());
        toast.success(COMPOSER_TEXT.captionGenerated);
      } else toast.error(COMPOSER_TEXT.aiUnavailable);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : COMPOSER_TEXT.aiUnavailable);
    } finally {
      setBusy(false);
    }
  };
  const generate = () => {
    if (aiPrompt.trim()) void assist('caption', aiPrompt.trim());
  };
  const rephrase = () => {
    if (!form.caption.trim()) toast.error(COMPOSER_TEXT.rephraseFirst);
    else void assist('rephrase', form.caption);
  };

  const insert = (text: string) => {
    const next = insertAt(form.caption, cursor.current, text);
    set('caption', next.text);
    cursor.current = { start: next.cursor, end: next.cursor };
    requestAnimationFrame(() => {
      captionRef.current?.focus();
      captionRef.current?.setSelectionRange(next.cursor, next.cursor);
    });
  };
  const trackCursor = (el: HTMLTextAreaElement) => {
    cursor.current = { start: el.selectionStart, end: el.selectionEnd };
  };

  const toggleAccount = (id: string) => set('accountIds', form.accountIds.includes(id) ? form.accountIds.filter((x) => x !== id) : [...form.accountIds, id]);

  const contentStep = (
    <div className="flex flex-col gap-4">
      <div className="grid gap-2 sm:grid-cols-3">
        {POST_KINDS.map((k) => (
          <button key={k.id} type="button" aria-pressed={kind === k.id} onClick={() => setKind(k.id)} className={cn('rounded-md border p-2 text-left', kind === k.id ? 'border-primary bg-primary/5' : 'border-border')}>
            <span className="block text-sm font-medium">{k.label}</span>
            <span className="block text-xs text-text-secondary">{k.hint}</span>
          </button>
        ))}
      </div>
      <div className="flex flex-wrap gap-2" role="group" aria-label="Platforms">
        {offered.length === 0 && <p className="text-sm text-text-secondary">{COMPOSER_TEXT.noPlatforms}</p>}
        {offered.map((p) => {
          const own = accounts.filter((a) => a.provider === p);
          const on = own.length > 0 && own.every((a) => form.accountIds.includes(a.id));
          const meta = socialPlatformMeta(p);
          return (
            <button
              key={p}
              type="button"
              aria-pressed={on}
              disabled={own.length === 0}
              title={own.length === 0 ? COMPOSER_TEXT.connectFirst(meta.label) : undefined}
              onClick={() => set('accountIds', togglePlatform(form.accountIds, accounts, p))}
              className={cn('rounded-full border px-3 py-1 text-sm disabled:opacity-40', on ? 'text-white' : 'border-border text-text')}
              style={on ? { backgroundColor: meta.color, borderColor: meta.color } : undefined}
            >
              {meta.label}
            </button>
          );
        })}
      </div>
      <div className="flex flex-col gap-1">
        <div className="flex flex-wrap items-center justify-between gap-2">
          <label htmlFor="composer-caption" className="text-sm font-medium">{COMPOSER_TEXT.caption}</label>
          <div className="flex flex-wrap items-center gap-1">
            <DropdownMenu>
              <DropdownMenuTrigger asChild>
                <Button variant="ghost" size="sm">{COMPOSER_TEXT.loadTemplate}<ChevronDown aria-hidden className="size-3.5" /></Button>
              </DropdownMenuTrigger>
              <DropdownMenuContent>
                {CAPTION_TEMPLATES.map((t) => <DropdownMenuItem key={t.id} onSelect={() => set('caption', t.caption)}>{t.label}</DropdownMenuItem>)}
              </DropdownMenuContent>
            </DropdownMenu>
            <Button variant="ghost" size="sm" aria-label={COMPOSER_TEXT.emoji} aria-expanded={emojiOpen} onClick={() => setEmojiOpen((o) => !o)}><Smile aria-hidden className="size-4" /></Button>
            <Button variant="ghost" size="sm" aria-label={COMPOSER_TEXT.hashtag} onClick={() => insert('#')}><Hash aria-hidden className="size-4" /></Button>
            <Button variant="ghost" size="sm" aria-label={COMPOSER_TEXT.variable} onClick={() => insert('{variable}')}>{'{x}'}</Button>
            <Button variant="ghost" size="sm" aria-label={COMPOSER_TEXT.link} onClick={() => linkRef.current?.focus()}><Link2 aria-hidden className="size-4" /></Button>
            <Button variant="ghost" size="sm" disabled={busy} onClick={() => (form.caption.trim() ? generate() : void assist('caption', 'Product launch announcement'))}>
              <Sparkles aria-hidden className="size-4" />{COMPOSER_TEXT.generateWithAi}
            </Button>
            <Button variant="ghost" size="sm" onClick={() => setForm((f) => ({ ...f, caption: '', linkUrl: '', mediaAssetIds: [], accountIds: [] }))}>{COMPOSER_TEXT.clearAll}</Button>
          </div>
        </div>
        {emojiOpen && (
          <div className="flex flex-wrap gap-1" role="group" aria-label={COMPOSER_TEXT.emoji}>
            {EMOJI_PALETTE.map((e) => <button key={e} type="button" className="rounded px-1 text-lg hover:bg-border/50" onClick={() => insert(e)}>{e}</button>)}
          </div>
        )}
        <textarea
          id="composer-caption"
          ref={captionRef}
          rows={7}
          placeholder={COMPOSER_TEXT.captionPlaceholder}
          value={form.caption}
          onChange={(e) => {
            set('caption', e.target.value);
            trackCursor(e.target);
          }}
          onSelect={(e) => trackCursor(e.currentTarget)}
          className="w-full rounded-md border border-border bg-surface p-2 text-sm text-text"
        />
        <p data-testid="caption-count" className={cn('self-end text-xs', form.caption.length > limit ? 'text-error' : 'text-text-secondary')}>
          {form.caption.length}/{limit}
        </p>
      </div>
      <div className="flex flex-col gap-2">
        {chosenMedia[0] && <AssetThumb asset={chosenMedia[0]} className="aspect-video w-full max-w-md" />}
        <ul className="flex flex-wrap gap-2" aria-label="Attached media">
          {chosenMedia.map((m) => (
            <li key={m.id} className="relative w-20">
              <AssetThumb asset={m} className="size-20" />
              <button type="button" aria-label={COMPOSER_TEXT.removeMedia(m.name)} onClick={() => set('mediaAssetIds', form.mediaAssetIds.filter((x) => x !== m.id))} className="absolute top-0.5 right-0.5 rounded-full bg-black/60 p-0.5 text-white">
                <X aria-hidden className="size-3" />
              </button>
            </li>
          ))}
          {form.mediaAssetIds.length < MAX_MEDIA && (
            <li>
              <button type="button" onClick={() => setPickerOpen(true)} className="flex h-20 w-40 flex-col items-center justify-center gap-1 rounded-md border border-dashed border-border text-xs text-text-secondary hover:text-text">
                <Plus aria-hidden className="size-4" />
                <span className="font-medium text-text">{COMPOSER_TEXT.addMedia}</span>
                <span>{COMPOSER_TEXT.addMediaHint}</span>
              </button>
            </li>
          )}
        </ul>
      </div>
      <label className="flex flex-col gap-1 text-sm">
        {COMPOSER_TEXT.linkField}
        <input ref={linkRef} type="url" value={form.linkUrl} onChange={(e) => set('linkUrl', e.target.value)} placeholder="https://" className={field} />
      </label>
      <AiPanel prompt={aiPrompt} onPrompt={setAiPrompt} onGenerate={generate} onRephrase={rephrase} busy={busy} />
    </div>
  );

  const platformsStep = (
    <div className="flex flex-col gap-4">
      {offered.map((p) => {
        const own = accounts.filter((a) => a.provider === p);
        return (
          <section key={p} aria-label={socialPlatformMeta(p).label} className="flex flex-col gap-1">
            <h3 className="text-sm font-medium">{socialPlatformMeta(p).label}</h3>
            {own.length === 0 && <p className="text-xs text-text-secondary">{COMPOSER_TEXT.noAccounts}</p>}
            <div className="flex flex-wrap gap-2">
              {own.map((a) => (
                <button key={a.id} type="button" aria-pressed={form.accountIds.includes(a.id)} onClick={() => toggleAccount(a.id)} className={cn('flex items-center gap-2 rounded-md border px-2 py-1 text-sm', form.accountIds.includes(a.id) ? 'border-primary bg-primary/5' : 'border-border')}>
                  <span className="flex size-6 items-center justify-center rounded-full text-xs text-white" style={{ backgroundColor: socialPlatformMeta(p).color }}>{a.displayName.slice(0, 1)}</span>
                  {a.displayName}
                  <span aria-hidden className={cn('size-2 rounded-full', a.status === 'active' ? 'bg-success' : 'bg-error')} />
                </button>
              ))}
            </div>
          </section>
        );
      })}
      <label className="flex flex-col gap-1 text-sm">
        {COMPOSER_TEXT.campaign}
        <select value={form.campaignId} onChange={(e) => set('campaignId', e.target.value)} className={field}>
          <option value="">{COMPOSER_TEXT.noCampaign}</option>
          {campaigns.map((c) => <option key={c.id} value={c.id}>{c.name}</option>)}
        </select>
      </label>
      <label className="flex flex-col gap-1 text-sm">
        {COMPOSER_TEXT.postTitle}
        <input value={form.title} onChange={(e) => set('title', e.target.value)} className={field} />
      </label>
      <label className="flex flex-col gap-1 text-sm">
        {COMPOSER_TEXT.notes}
        <textarea value={form.notes} onChange={(e) => set('notes', e.target.value)} rows={2} className="w-full rounded-md border border-border bg-surface p-2 text-sm" />
      </label>
    </div>
  );

  const mediaStep = (
    <section className="flex flex-col gap-2">
      <h3 className="text-sm font-medium">{COMPOSER_TEXT.mediaLibrary}</h3>
      <p className="text-xs text-text-secondary">{COMPOSER_TEXT.mediaHint}</p>
      <MediaPicker assets={media} selected={form.mediaAssetIds} onChange={(ids) => set('mediaAssetIds', capMedia(ids))} limit={MAX_MEDIA} />
    </section>
  );

  const scheduleStep = (
    <div className="flex flex-col gap-2">
      <label className="flex flex-col gap-1 text-sm">
        {`${COMPOSER_TEXT.when} (${zone.name})`}
        <input type="datetime-local" value={scheduleAt} onChange={(e) => setScheduleAt(e.target.value)} className={`${field} max-w-xs`} />
      </label>
      <p className="text-xs text-text-secondary">{COMPOSER_TEXT.zoneNote}</p>
      {savedPost && <p className="text-sm">{COMPOSER_TEXT.savedState(savedPost.status, savedPost.currentVersion)}</p>}
    </div>
  );

  const reviewStep = (
    <div className="flex flex-col gap-3">
      <h3 className="text-sm font-medium">{COMPOSER_TEXT.review}</h3>
      <ul className="text-sm">
        <li>Type: {POST_KINDS.find((k) => k.id === kind)!.label}</li>
        <li>Accounts: {form.accountIds.length} ({chosenPlatforms.length ? chosenPlatforms.map((p) => socialPlatformMeta(p).label).join(', ') : COMPOSER_TEXT.none})</li>
        <li>Media: {form.mediaAssetIds.length} file(s)</li>
        <li>Schedule: {scheduleAt ? typedLabel(scheduleAt) : COMPOSER_TEXT.notSet}</li>
      </ul>
      <div className="flex flex-wrap gap-2">
        <Button variant="secondary" disabled={busy} onClick={() => void validate()}>{COMPOSER_TEXT.validate}</Button>
        <Button variant="secondary" disabled={busy} onClick={() => void run('draft')}>{COMPOSER_TEXT.reviewSaveDraft}</Button>
        {may('social.post.submit') && <Button variant="secondary" disabled={busy} onClick={() => void run('submit')}>{COMPOSER_TEXT.reviewSubmit}</Button>}
        {may('social.post.publish') && <Button disabled={busy} onClick={() => void run('publish')}>{COMPOSER_TEXT.reviewPublish}</Button>}
      </div>
      {checks && (
        <ul aria-label="Validation" className="flex flex-col gap-1 text-sm">
          {checks.map((c) => (
            <li key={c.targetId} className={c.ok ? 'text-success' : 'text-error'}>
              {`${c.provider} · ${c.displayName}: ${c.ok ? COMPOSER_TEXT.ready : c.errors.join('; ')}`}
            </li>
          ))}
        </ul>
      )}
    </div>
  );

  const steps = [contentStep, platformsStep, mediaStep, scheduleStep, reviewStep];

  return (
    <div className="flex flex-col gap-4">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div className="flex items-start gap-2">
          <Button variant="ghost" size="icon" aria-label={COMPOSER_TEXT.back} onClick={() => useAppStore.getState().setSocialTab('posts')}><ArrowLeft aria-hidden /></Button>
          <div>
            <h1 className="text-xl font-semibold">{COMPOSER_TEXT.title}</h1>
            <p className="text-sm text-text-secondary">{COMPOSER_TEXT.subtitle}</p>
          </div>
        </div>
        <div className="flex items-center gap-2">
          <Button variant="secondary" disabled={busy} onClick={() => void run('draft')}>{COMPOSER_TEXT.saveDraft}</Button>
          <div className="flex">
            <Button className="rounded-r-none" disabled={busy} onClick={() => void run('schedule')}>{COMPOSER_TEXT.schedule}</Button>
            <DropdownMenu>
              <DropdownMenuTrigger asChild>
                <Button className="rounded-l-none border-l border-white/30 px-2" disabled={busy} aria-label={COMPOSER_TEXT.moreActions}><ChevronDown aria-hidden className="size-4" /></Button>
              </DropdownMenuTrigger>
              <DropdownMenuContent align="end">
                <DropdownMenuItem onSelect={() => void run('draft')}>{COMPOSER_TEXT.saveDraftItem}</DropdownMenuItem>
                {may('social.post.submit') && <DropdownMenuItem onSelect={() => void run('submit')}>{COMPOSER_TEXT.submit}</DropdownMenuItem>}
                {may('social.post.schedule') && <DropdownMenuItem onSelect={() => void run('schedule')}>{COMPOSER_TEXT.scheduleItem}</DropdownMenuItem>}
                {may('social.post.publish') && <DropdownMenuItem onSelect={() => void run('publish')}>{COMPOSER_TEXT.publish}</DropdownMenuItem>}
              </DropdownMenuContent>
            </DropdownMenu>
          </div>
        </div>
      </header>
      <div role="tablist" aria-label="Steps" className="flex gap-1 overflow-x-auto border-b border-border">
        {COMPOSER_STEPS.map((s, i) => (
          <button key={s} role="tab" type="button" aria-selected={i === step} onClick={() => setStep(i)} className={cn('-mb-px border-b-2 px-3 py-1.5 text-sm whitespace-nowrap', i === step ? 'border-primary font-medium text-text' : 'border-transparent text-text-secondary')}>
            {i + 1}. {s}
          </button>
        ))}
      </div>
      <div className="grid gap-4 lg:grid-cols-[minmax(0,1fr)_20rem]">
        <div role="tabpanel" aria-label={COMPOSER_STEPS[step]} className="flex flex-col gap-4">
          {steps[step]}
          <div className="flex justify-between">
            <Button variant="ghost" disabled={step === 0} onClick={() => setStep((s) => s - 1)}>{COMPOSER_TEXT.back2}</Button>
            {step < COMPOSER_STEPS.length - 1 && <Button variant="secondary" onClick={() => setStep((s) => s + 1)}>{COMPOSER_TEXT.next}</Button>}
          </div>
        </div>
        <PostPreview
          organisation={organisation.name}
          platforms={offered}
          shown={previewPlatform(previewTab, form.accountIds, accounts, offered)}
          onShow={setPreviewTab}
          caption={form.caption}
          linkUrl={form.linkUrl}
          media={chosenMedia[0]}
        />
      </div>
      <Dialog open={pickerOpen} onOpenChange={setPickerOpen}>
        <DialogContent className="max-w-2xl">
          <DialogHeader><DialogTitle>{COMPOSER_TEXT.selectMedia}</DialogTitle></DialogHeader>
          <MediaPicker assets={media} selected={form.mediaAssetIds} onChange={(ids) => set('mediaAssetIds', capMedia(ids))} limit={MAX_MEDIA} />
        </DialogContent>
      </Dialog>
    </div>
  );
}
