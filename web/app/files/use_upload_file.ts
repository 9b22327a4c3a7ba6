import { useCallback, useEffect, useRef, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { activeOrganisationKey } from '../auth';
import { fileKeys } from '../query';
import { uploadFile } from './upload_file';
import type { DrivePlacement, FileRecord, UploadTarget } from './types';

export interface UploadState {
  uploading: boolean;
  /** Rounded percentage of the running upload (0 when none runs). */
  progress: number;
  error: unknown;
}

/**
 * One upload at a time for a screen: `upload` runs the pipeline with its own
 * cancel signal, `cancel` stops it. Unmounting cancels a running upload.
 * A fresh upload's record is kept under its own key and the organisation's
 * file lists are refreshed.
 */
export function useUploadFile() {
  const client = useQueryClient();
  const controller = useRef<AbortController | null>(null);
  const [state, setState] = useState<UploadState>({ uploading: false, progress: 0, error: null });

  useEffect(() => () => controller.current?.abort(), []);

  const upload = useCallback(
    async (file: File | Blob, target?: UploadTarget, placement?: DrivePlacement): Promise<FileRecord> => {
      controller.current?.abort();
      const own = new AbortController();
      controller.current = own;
      setState({ uploading: true, progress: 0, error: null });
      try {
        const record = await uploadFile(file, target, placement, (progress) => {
          if (controller.current === own) setState((s) => ({ ...s, progress }));
        }, own.signal);
        if (controller.current === own) setState({ uploading: false, progress: 100, error: null });
        client.setQueryData(fileKeys.file(record.id), record);
        void client.invalidateQueries({ queryKey: fileKeys.all(activeOrganisationKey()) });
        void client.invalidateQueries({ queryKey: fileKeys.usage(activeOrganisationKey()) });
        return record;
      } catch (error) {
        if (controller.current === own) setState({ uploading: false, progress: 0, error });
        throw error;
      } finally {
        if (controller.current === own) controller.current = null;
      }
    },
    [client],
  );

  const cancel = useCallback(() => controller.current?.abort(), []);

  return { ...state, upload, cancel };
}
