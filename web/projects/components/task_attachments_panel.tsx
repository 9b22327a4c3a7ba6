/** A task's files: upload one, attach one already stored in the organisation, preview and remove them. */
import { useEffect, useMemo, useRef, useState } from 'react';
import { Paperclip, X } from 'lucide-react';
import { useQueryClient } from '@tanstack/react-query';
import { Button, toastError } from '@zentrova-one/ui';
import type { FileRecord } from '../../app/files';
import { useConfirm } from '../../app/bridge';
import { downloadFile, fetchFilePreview, useUploadFile } from '../../app/files';
import { AttachmentPreview } from '../../app/preview';
import { fileKeys, useFile, useFiles } from '../../app/query';
import { fileSizeLabel } from '../lib/board';
import { pickableFiles } from '../lib/task_form';
import { useAddTaskAttachment, useProjects, useRemoveTaskAttachment, useTaskAttachments } from '../queries';
import type { Task } from '../types';

export const ATTACHMENTS_TEXT = {
  heading: 'Attachments',
  browse: 'Browse files',
  uploading: 'Uploading…',
  appFiles: 'App files',
  none: 'No other files available.',
  remove: 'Remove attachment',
  uploadFailed: "Couldn't upload the file",
  attachFailed: "Couldn't attach the file",
  removeFailed: "Couldn't remove the attachment",
  confirmRemove: 'Remove this file from the task?',
} as const;
const T = ATTACHMENTS_TEXT;

export function TaskAttachmentsPanel({ task, canEdit }: { task: Task; canEdit: boolean }) {
  const attachmentsData = useTaskAttachments(task.id).data;
  const attachments = useMemo(() => attachmentsData ?? [], [attachmentsData]);
  const [picking, setPicking] = useState(false);
  const files = useFiles(picking).data;
  const projectName = useProjects().data?.find((p) => p.id === task.projectId)?.name ?? '';
  const { upload, uploading } = useUploadFile();
  const add = useAddTaskAttachment({ reportsErrors: true });
  const remove = useRemoveTaskAttachment({ reportsErrors: true });
  const client = useQueryClient();
  const input = useRef<HTMLInputElement>(null);
  const { confirm, dialog } = useConfirm();
  const attachedIds = useMemo(() => new Set(attachments.map((a) => a.fileId)), [attachments]);
  const offered = useMemo(() => pickableFiles(files ?? [], attachedIds, task.projectId), [files, attachedIds, task.projectId]);

  const attach = (fileId: string) => add.mutateAsync({ taskId: task.id, projectId: task.projectId, fileId });

  async function uploadChosen(file: File) {
    let record: FileRecord;
    try {
      record = await upload(file, { resourceType: 'project', resourceId: task.projectId, metadata: { projectName } });
    } catch (error) {
      toastError(error, T.uploadFailed);
      return;
    }
    await attach(record.id).catch((error) => toastError(error, T.attachFailed));
  }

  async function pick(file: FileRecord) {
    // The record is already at hand: its preview needs no request of its own.
    client.setQueryData(fileKeys.file(file.id), file);
    try {
      await attach(file.id);
      setPicking(false);
    } catch (error) {
      toastError(error, T.attachFailed);
    }
  }

  async function removeOne(fileId: string) {
    if (!(await confirm({ title: T.remove, message: T.confirmRemove, confirmLabel: T.remove }))) return;
    remove.mutate({ taskId: task.id, projectId: task.projectId, fileId }, { onError: (error) => toastError(error, T.removeFailed) });
  }

  return (
    <section className="flex flex-col gap-2 text-sm" aria-label={T.heading}>
      <div className="flex items-center gap-2">
        <h3 className="font-medium">{T.heading}</h3>
        <Button className="ml-auto" variant="secondary" size="sm" disabled={!canEdit || uploading} onClick={() => input.current?.click()}>
          <Paperclip aria-hidden />
          {uploading ? T.uploading : T.browse}
        </Button>
        <Button variant="secondary" size="sm" disabled={!canEdit} aria-expanded={picking} onClick={() => setPicking((p) => !p)}>{T.appFiles}</Button>
        <input
          ref={input}
          type="file"
          hidden
          data-testid="task-attachment-input"
          onChange={(e) => {
            const file = e.target.files?.[0];
            e.target.value = '';
            if (file) void uploadChosen(file);
          }}
        />
      </div>
      {picking && (
        <ul className="max-h-48 overflow-y-auto rounded-md border border-border" role="listbox" aria-label={T.appFiles}>
          {files && offered.length === 0 && <li className="p-2 text-text-muted">{T.none}</li>}
          {offered.map((f) => (
            <li key={f.id}>
              <button type="button" role="option" aria-selected={false} className="flex w-full items-center gap-2 px-2 py-1 text-left hover:bg-surface-elevated disabled:opacity-60" disabled={add.isPending} onClick={() => void pick(f)}>
                <span className="min-w-0 flex-1 truncate">{f.originalName}</span>
                <span className="text-xs text-text-muted">{fileSizeLabel(f.size)}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
      <div className="flex flex-wrap gap-2">
        {attachments.map((a) => (
          <div key={a.id} className="relative rounded-md border border-border p-1" data-attachment={a.fileId}>
            <AttachmentCard fileId={a.fileId} />
            {canEdit && (
              <Button variant="ghost" size="icon" className="absolute right-1 top-1 bg-surface/80" aria-label={T.remove} disabled={remove.isPending} onClick={() => void removeOne(a.fileId)}>
                <X />
              </Button>
            )}
          </div>
        ))}
      </div>
      {dialog}
    </section>
  );
}

/**
 * The picture or video of an attached file, fetched as a blob and shown
 * through an object address released when the card changes or goes away.
 */
function AttachmentCard({ fileId }: { fileId: string }) {
  const file = useFile(fileId).data;
  const media = file?.mimeType.startsWith('image/') ? 'image' : file?.mimeType.startsWith('video/') ? 'video' : null;
  const [state, setState] = useState<{ url: string | null; loading: boolean }>({ url: null, loading: false });

  useEffect(() => {
    if (!file || !media) return;
    let live = true;
    let url: string | null = null;
    setState({ url: null, loading: true });
    const load = media === 'image' ? fetchFilePreview(file.id, 'preview').catch(() => downloadFile(file.id)) : downloadFile(file.id);
    load.then(
      (blob) => {
        if (!live) return;
        url = URL.createObjectURL(blob);
        setState({ url, loading: false });
      },
      () => live && setState({ url: null, loading: false }),
    );
    return () => {
      live = false;
      if (url) URL.revokeObjectURL(url);
    };
  }, [file, media]);

  if (media && state.loading) return <div className="h-32 w-56 animate-pulse rounded bg-border/60" data-testid="attachment-loading" />;
  if (media === 'image' && state.url) return <img src={state.url} alt={file!.originalName} className="max-h-56 max-w-56 object-contain" />;
  if (media === 'video' && state.url) return <video src={state.url} controls className="max-h-56 max-w-56" aria-label={file!.originalName} />;
  return <AttachmentPreview fileId={fileId} />;
}
