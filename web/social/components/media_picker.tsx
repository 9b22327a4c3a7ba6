import { useEffect, useMemo, useRef, useState } from 'react';
import { FileText, Film, Image as ImageIcon, Music, Palette, Upload, X } from 'lucide-react';
import { Button, cn, toast } from '@zentrova-one/ui';
import { downloadFile, fetchFilePreview, uploadFile } from '../../app/files';
import { socialApi } from '../api';
import { attachedText, loadThumbnail, mediaKind, togglePick, type MediaKind } from '../lib/media';
import { hasSocialPermission } from '../lib/rights';
import { useSocialPermissions } from '../queries';
import { socialKeys } from '../keys';
import { useQueryClient } from '@tanstack/react-query';
import type { SocialMediaAsset } from '../types';

export const MEDIA_PICKER_TEXT = {
  search: 'Search media library…',
  upload: 'Upload',
  uploading: 'Uploading…',
  uploaded: 'Upload complete',
  noMatch: 'No media matches your search.',
  empty: 'No media in the library yet — upload images or videos to attach.',
  remove: (name: string) => `Remove ${name}`,
};

const KIND_ICON: Record<MediaKind, typeof ImageIcon> = { image: ImageIcon, design: Palette, video: Film, audio: Music, document: FileText };
const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** An asset's thumbnail (retried, then the original for small images), else its kind's icon; the address is released on leaving. */
export function AssetThumb({ asset, className }: { asset: SocialMediaAsset; className?: string }) {
  const [src, setSrc] = useState<string | null>(null);
  const kind = mediaKind(asset);
  const visual = kind === 'image' || kind === 'design' || kind === 'video';
  useEffect(() => {
    if (!visual) return;
    let alive = true;
    let made: string | null = null;
    void loadThumbnail(asset, { preview: (id) => fetchFilePreview(id, 'thumbnail'), original: downloadFile, wait }).then((blob) => {
      if (!alive || !blob) return;
      made = URL.createObjectURL(blob);
      setSrc(made);
    });
    return () => {
      alive = false;
      if (made) URL.revokeObjectURL(made);
    };
  }, [asset, visual]);
  const Icon = KIND_ICON[kind];
  return (
    <div className={cn('relative flex items-center justify-center overflow-hidden rounded-md bg-border/40 text-text-secondary', className)}>
      {src ? <img src={src} alt="" className="size-full object-cover" /> : <Icon aria-hidden className="size-6" />}
      {kind === 'video' && src && <Film aria-hidden className="absolute right-1 bottom-1 size-4 text-white drop-shadow" />}
    </div>
  );
}

/** Uploads files one after another into the library; a failure stops there and keeps what went before. */
export function useMediaUpload(onAdded: (assets: SocialMediaAsset[]) => void) {
  const [busy, setBusy] = useState(false);
  const client = useQueryClient();
  const upload = async (files: readonly File[]) => {
    setBusy(true);
    const added: SocialMediaAsset[] = [];
    try {
      for (const file of files) {
        const stored = await uploadFile(file, { resourceType: 'social_media', resourceId: 'library', metadata: { name: file.name } });
        added.push(await socialApi.registerMedia({ fileId: stored.id, name: file.name, mimeType: file.type, size: file.size }));
      }
      toast.success(MEDIA_PICKER_TEXT.uploaded);
    } catch (e) {
      toast.error(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
      if (added.length) onAdded(added);
      void client.invalidateQueries({ queryKey: socialKeys.all() });
    }
  };
  return { busy, upload };
}

export interface MediaPickerProps {
  assets: readonly SocialMediaAsset[];
  /** The chosen asset ids in publishing order. */
  selected: readonly string[];
  onChange: (ids: string[]) => void;
  limit: number;
}

/** The library in small: search, upload, and an ordered choice whose order is the publishing order. */
export function MediaPicker({ assets, selected, onChange, limit }: MediaPickerProps) {
  const permissions = useSocialPermissions();
  const [search, setSearch] = useState('');
  const input = useRef<HTMLInputElement>(null);
  const chosen = useRef(selected);
  chosen.current = selected;
  const { busy, upload } = useMediaUpload((added) => onChange([...chosen.current, ...added.map((a) => a.id)].slice(0, limit)));
  const q = search.trim().toLowerCase();
  const shown = useMemo(() => assets.filter((a) => !q || a.name.toLowerCase().includes(q)), [assets, q]);
  const byId = useMemo(() => new Map(assets.map((a) => [a.id, a])), [assets]);

  return (
    <div className="flex flex-col gap-3">
      <div className="flex gap-2">
        <input aria-label={MEDIA_PICKER_TEXT.search} placeholder={MEDIA_PICKER_TEXT.search} value={search} onChange={(e) => setSearch(e.target.value)} className="h-8 flex-1 rounded-md border border-border bg-surface px-2 text-sm" />
        {hasSocialPermission(permissions, 'social.media.upload') && (
          <>
            <Button variant="secondary" size="sm" disabled={busy} onClick={() => input.current?.click()}>
              <Upload aria-hidden className="size-4" />
              {busy ? MEDIA_PICKER_TEXT.uploading : MEDIA_PICKER_TEXT.upload}
            </Button>
            <input
              ref={input}
              type="file"
              hidden
              multiple
              accept="image/*,video/*"
              data-testid="media-picker-file"
              onChange={(e) => {
                const files = [...(e.target.files ?? [])];
                e.target.value = '';
                if (files.length) void upload(files);
              }}
            />
          </>
        )}
      </div>
      {shown.length === 0 ? (
        <p className="py-6 text-center text-sm text-text-secondary">{q ? MEDIA_PICKER_TEXT.noMatch : MEDIA_PICKER_TEXT.empty}</p>
      ) : (
        <ul className="grid grid-cols-3 gap-2 sm:grid-cols-4" aria-label="Media">
          {shown.map((a) => {
            const at = selected.indexOf(a.id);
            return (
              <li key={a.id}>
                <button
                  type="button"
                  aria-pressed={at >= 0}
                  onClick={() => onChange(togglePick(selected, a.id, limit))}
                  className={cn('relative flex w-full flex-col gap-1 rounded-md border p-1 text-left text-xs', at >= 0 ? 'border-primary ring-2 ring-primary/40' : 'border-border')}
                >
                  <AssetThumb asset={a} className="aspect-square w-full" />
                  <span className="truncate">{a.name}</span>
                  {at >= 0 && <span className="absolute top-1 left-1 rounded-full bg-primary px-1.5 text-xs text-white">{at + 1}</span>}
                </button>
              </li>
            );
          })}
        </ul>
      )}
      {selected.length > 0 && (
        <div className="flex flex-col gap-1 text-sm">
          <ol className="flex flex-col gap-1">
            {selected.map((id, i) => {
              const name = byId.get(id)?.name ?? id;
              return (
                <li key={id} className="flex items-center justify-between gap-2">
                  <span className="truncate">{i + 1}. {name}</span>
                  <button type="button" aria-label={MEDIA_PICKER_TEXT.remove(name)} onClick={() => onChange(selected.filter((x) => x !== id))} className="text-text-secondary hover:text-text">
                    <X aria-hidden className="size-3.5" />
                  </button>
                </li>
              );
            })}
          </ol>
          <p className="text-xs text-text-secondary">{attachedText(selected.length)}</p>
        </div>
      )}
    </div>
  );
}
