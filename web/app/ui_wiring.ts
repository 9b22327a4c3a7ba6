import { configureUiKit, toastError, toastErrorThrottled } from '@zentrova-one/ui';
import { apiGetBlob } from './api/api_get_blob';
import { path } from './api/api_path';
import { nativeConfirm } from './bridge';
import { humanizeError } from './api/humanize_error';
import { setErrorToaster } from './query/error_toasts';

/** Hands the UI kit what it may not import itself, and points the shared error toast at the kit. */
export function wireUiKit(): void {
  configureUiKit({
    humanizeError,
    downloadFile: (fileId) => apiGetBlob(`${path`/files/${fileId}/download`}?stream=true`, 'Download'),
    nativeConfirm,
  });
  setErrorToaster({ toastError, toastErrorThrottled });
}
