/**
 * The preview card under a message with a link: image, title, description and the site. It takes the
 * preview as a prop; the data hook that fetches it lives with the messaging data layer.
 */
import { useEffect, useRef, useState } from 'react';
import { Globe } from 'lucide-react';
import { cn } from '@zentrova-one/ui';
import { isWebUrl } from '../lib/link_url';
import { ExternalLink } from './external_link';

/** What the server knows about a linked page (GET /link-preview). */
export interface LinkPreview {
  url?: string | null;
  title?: string | null;
  description?: string | null;
  siteName?: string | null;
  domain?: string | null;
  imageUrl?: string | null;
}

export interface LinkPreviewCardProps {
  /** The address found in the message. */
  url: string;
  isOwn?: boolean;
  /** The server's preview; undefined while loading, null when there is none. */
  preview: LinkPreview | null | undefined;
  /** Fetches the preview image through the authenticated client (never from `imageUrl` directly). */
  loadImage?: (imageUrl: string) => Promise<Blob>;
}

export function LinkPreviewCard({ url, isOwn = false, preview, loadImage }: LinkPreviewCardProps) {
  const imageSrc = usePreviewImage(preview?.imageUrl, loadImage);
  if (!preview || (!preview.title && !preview.description)) return null;
  const target = preview.url && isWebUrl(preview.url) ? preview.url : url;
  const site = preview.siteName || preview.domain || hostOf(target);
  return (
    <ExternalLink
      href={target}
      className={cn(
        'mt-1 flex max-w-md gap-3 rounded-lg border p-2.5 no-underline transition-colors',
        isOwn
          ? 'border-white/30 bg-white/10 text-primary-foreground hover:bg-white/15'
          : 'border-border bg-surface-elevated text-text hover:bg-surface',
      )}
    >
      {imageSrc && <img src={imageSrc} alt="" className="size-16 shrink-0 rounded-md object-cover" />}
      <span className="flex min-w-0 flex-col gap-0.5">
        {preview.title && <span className="line-clamp-2 text-sm font-semibold">{preview.title}</span>}
        {preview.description && (
          <span className={cn('line-clamp-2 text-xs', isOwn ? 'text-white/80' : 'text-text-secondary')}>
            {preview.description}
          </span>
        )}
        <span className={cn('flex items-center gap-1 text-xs', isOwn ? 'text-white/70' : 'text-text-muted')}>
          <Globe className="size-3 shrink-0" aria-hidden />
          <span className="truncate">{site}</span>
        </span>
      </span>
    </ExternalLink>
  );
}

/** An object URL for the preview image, revoked when the image changes or the card goes. */
function usePreviewImage(
  imageUrl: string | null | undefined,
  loadImage: ((imageUrl: string) => Promise<Blob>) | undefined,
): string | null {
  const [src, setSrc] = useState<string | null>(null);
  const load = useRef(loadImage);
  useEffect(() => {
    load.current = loadImage;
  });
  useEffect(() => {
    setSrc(null);
    const loadNow = load.current;
    if (!imageUrl || !loadNow) return;
    let objectUrl: string | null = null;
    let cancelled = false;
    loadNow(imageUrl).then(
      (blob) => {
        if (cancelled) return;
        objectUrl = URL.createObjectURL(blob);
        setSrc(objectUrl);
      },
      () => {
        // no image: the card shows without one
      },
    );
    return () => {
      cancelled = true;
      if (objectUrl) URL.revokeObjectURL(objectUrl);
    };
  }, [imageUrl]);
  return src;
}

function hostOf(url: string): string {
  try {
    return new URL(url).hostname;
  } catch {
    return url;
  }
}
