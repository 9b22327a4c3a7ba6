import { MessageCircle, Share2, Sparkles, ThumbsUp } from 'lucide-react';
import { Button, cn } from '@zentrova-one/ui';
import { AI_EXAMPLE, AI_SUGGESTIONS, REPHRASE_SUGGESTION, captionPieces } from '../lib/composer';
import { socialPlatformMeta } from '../lib/format';
import type { SocialMediaAsset } from '../types';
import { AssetThumb } from './media_picker';

export const COMPOSER_PANEL_TEXT = {
  preview: 'Post Preview',
  justNow: 'Just now · ',
  emptyCaption: 'Your caption appears here…',
  like: 'Like',
  comment: 'Comment',
  share: 'Share',
  ai: 'AI Assistant',
  aiPrompt: 'Write a post about…',
  generate: 'Generate',
  tryExample: 'Try Example',
};

export interface PreviewProps {
  organisation: string;
  platforms: readonly string[];
  shown: string;
  onShow: (platform: string) => void;
  caption: string;
  linkUrl: string;
  media: SocialMediaAsset | undefined;
}

/** The post as a feed item of the organisation on the chosen platform. */
export function PostPreview({ organisation, platforms, shown, onShow, caption, linkUrl, media }: PreviewProps) {
  return (
    <section aria-label={COMPOSER_PANEL_TEXT.preview} className="flex flex-col gap-2 rounded-lg border border-border bg-surface-elevated p-3">
      <h2 className="text-sm font-semibold">{COMPOSER_PANEL_TEXT.preview}</h2>
      <div role="tablist" className="flex flex-wrap gap-1">
        {platforms.map((p) => (
          <button key={p} role="tab" type="button" aria-selected={p === shown} onClick={() => onShow(p)} className={cn('rounded-full border px-2 py-0.5 text-xs', p === shown ? 'border-primary text-primary' : 'border-border text-text-secondary')}>
            {socialPlatformMeta(p).label}
          </button>
        ))}
      </div>
      <article className="flex flex-col gap-2 rounded-md border border-border bg-surface p-3 text-sm">
        <header className="flex items-center gap-2">
          <span className="flex size-8 items-center justify-center rounded-full text-xs font-semibold text-white" style={{ backgroundColor: socialPlatformMeta(shown).color }}>
            {organisation.slice(0, 1).toUpperCase()}
          </span>
          <div>
            <p className="font-medium">{organisation}</p>
            <p className="text-xs text-text-secondary">{COMPOSER_PANEL_TEXT.justNow}{socialPlatformMeta(shown).label}</p>
          </div>
        </header>
        <p className="whitespace-pre-wrap break-words" data-testid="preview-caption">
          {caption ? captionPieces(caption).map((piece, i) => (piece.tag ? <span key={i} className="text-primary">{piece.text}</span> : piece.text)) : <span className="text-text-secondary">{COMPOSER_PANEL_TEXT.emptyCaption}</span>}
        </p>
        {linkUrl.trim() && <p className="truncate text-xs text-primary">{linkUrl.trim()}</p>}
        {media && <AssetThumb asset={media} className="aspect-video w-full" />}
        <footer className="flex justify-around border-t border-border pt-2 text-xs text-text-secondary">
          <span className="flex items-center gap-1"><ThumbsUp aria-hidden className="size-3.5" />{COMPOSER_PANEL_TEXT.like}</span>
          <span className="flex items-center gap-1"><MessageCircle aria-hidden className="size-3.5" />{COMPOSER_PANEL_TEXT.comment}</span>
          <span className="flex items-center gap-1"><Share2 aria-hidden className="size-3.5" />{COMPOSER_PANEL_TEXT.share}</span>
        </footer>
      </article>
    </section>
  );
}

export interface AiPanelProps {
  prompt: string;
  onPrompt: (text: string) => void;
  /** Writes a caption from the prompt field's text. */
  onGenerate: () => void;
  onRephrase: () => void;
  busy: boolean;
}

/** Prompt, suggestions and the example: a suggestion fills the prompt, "Rephrase my content" rewrites the caption. */
export function AiPanel({ prompt, onPrompt, onGenerate, onRephrase, busy }: AiPanelProps) {
  return (
    <section aria-label={COMPOSER_PANEL_TEXT.ai} className="flex flex-col gap-2 rounded-lg border border-border p-3">
      <div className="flex items-center justify-between">
        <h2 className="flex items-center gap-1 text-sm font-semibold"><Sparkles aria-hidden className="size-4 text-primary" />{COMPOSER_PANEL_TEXT.ai}</h2>
        <Button variant="ghost" size="sm" onClick={() => onPrompt(AI_EXAMPLE)}>{COMPOSER_PANEL_TEXT.tryExample}</Button>
      </div>
      <div className="flex gap-2">
        <input
          aria-label={COMPOSER_PANEL_TEXT.aiPrompt}
          placeholder={COMPOSER_PANEL_TEXT.aiPrompt}
          value={prompt}
          onChange={(e) => onPrompt(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') {
              e.preventDefault();
              onGenerate();
            }
          }}
          className="h-8 flex-1 rounded-md border border-border bg-surface px-2 text-sm"
        />
        <Button size="sm" disabled={busy} onClick={onGenerate}>{COMPOSER_PANEL_TEXT.generate}</Button>
      </div>
      <div className="flex flex-wrap gap-1">
        {AI_SUGGESTIONS.map((s) => (
          <button key={s} type="button" disabled={busy} onClick={() => (s === REPHRASE_SUGGESTION ? onRephrase() : onPrompt(s))} className="rounded-full border border-border px-2 py-0.5 text-xs text-text-secondary hover:text-text">
            {s}
          </button>
        ))}
      </div>
    </section>
  );
}
