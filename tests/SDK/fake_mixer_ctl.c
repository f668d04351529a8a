/* An ALSA control plugin standing in for the headset card in tests: the microphone's capture switch
 * and volume and, unless "monitor false", its playback switch and stereo volume, kept in a text file
 * ("file" of the plugin's configuration) so that every open sees the last written values and a test
 * can check what reached the control. */
#include <alsa/asoundlib.h>
#include <alsa/control_external.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* MONITOR_SWITCH also serves as the element count when monitoring is off, so the two capture
   elements must stay first in this order and in the table below. */
enum { CAPTURE_SWITCH, CAPTURE_VOLUME, MONITOR_SWITCH, MONITOR_VOLUME, ELEMENT_COUNT };

/* Name, ALSA element type, number of channel values and maximum of each element;
   fake_get_integer_info reports 0 as every minimum. */
static const struct {
    const char* name;
    int type;
    unsigned count;
    long max;
} elements[ELEMENT_COUNT] = {
    {"Mic Capture Switch", SND_CTL_ELEM_TYPE_BOOLEAN, 1, 1},
    {"Mic Capture Volume", SND_CTL_ELEM_TYPE_INTEGER, 1, 127},
    {"Mic Playback Switch", SND_CTL_ELEM_TYPE_BOOLEAN, 1, 1},
    {"Mic Playback Volume", SND_CTL_ELEM_TYPE_INTEGER, 2, 31},
};

/* The file holds the values in element order: capture switch, capture volume, monitor switch,
 * monitor volume left and right. */
enum { VALUE_COUNT = 5 };
/* The first slot in values of each element; the monitor volume, with a count of 2, takes slots 3
   and 4. The last first_value plus its count must equal VALUE_COUNT. */
static const int first_value[ELEMENT_COUNT] = {0, 1, 2, 3};

typedef struct {
    snd_ctl_ext_t ext;
    char* file;
    int elements;
    /* The read end is handed to ALSA as poll_fd and nothing is ever written to the pipe, so
       polling never reports an event. */
    int pipe_fds[2];
    long values[VALUE_COUNT];
} fake_ctl_t;

/* Rewrites the whole file on every call; if the file cannot be opened the values stay in memory
   only and nothing is reported. */
static void save_values(fake_ctl_t* ctl) {
    FILE* out = fopen(ctl->file, "w");
    if (out == NULL) {
        return;
    }
    for (int i = 0; i < VALUE_COUNT; ++i) {
        fprintf(out, "%ld\n", ctl->values[i]);
    }
    fclose(out);
}

/* Starts from the defaults, then overwrites slots in order for as long as fscanf parses a number.
   A missing file keeps every default, and a short or damaged one keeps them from the first bad
   entry on; a file holding "0\n50\n" gives {0, 50, 1, 20, 20}. */
static void load_values(fake_ctl_t* ctl) {
    const long defaults[VALUE_COUNT] = {1, 100, 1, 20, 20};
    memcpy(ctl->values, defaults, sizeof defaults);
    FILE* in = fopen(ctl->file, "r");
    if (in == NULL) {
        return;
    }
    for (int i = 0; i < VALUE_COUNT && fscanf(in, "%ld", &ctl->values[i]) == 1; ++i) {
    }
    fclose(in);
}

/* Releases everything the open function allocated; the open function also calls it when
   snd_ctl_ext_create fails. */
static void fake_close(snd_ctl_ext_t* ext) {
    fake_ctl_t* ctl = ext->private_data;
    close(ctl->pipe_fds[0]);
    close(ctl->pipe_fds[1]);
    free(ctl->file);
    free(ctl);
}

static int fake_elem_count(snd_ctl_ext_t* ext) {
    return ((fake_ctl_t*)ext->private_data)->elements;
}

/* ALSA passes an offset below fake_elem_count, which indexes the table directly. */
static int fake_elem_list(snd_ctl_ext_t* ext, unsigned int offset, snd_ctl_elem_id_t* id) {
    (void)ext;
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, elements[offset].name);
    return 0;
}

/* Searches only the exposed elements, so with monitoring off the two playback names give
   SND_CTL_EXT_KEY_NOT_FOUND. */
static snd_ctl_ext_key_t fake_find_elem(snd_ctl_ext_t* ext, const snd_ctl_elem_id_t* id) {
    const char* name = snd_ctl_elem_id_get_name(id);
    for (int i = 0; i < fake_elem_count(ext); ++i) {
        if (strcmp(name, elements[i].name) == 0) {
            return (snd_ctl_ext_key_t)i;
        }
    }
    return SND_CTL_EXT_KEY_NOT_FOUND;
}

static int fake_get_attribute(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int* type, unsigned int* acc,
                              unsigned int* count) {
    (void)ext;
    *type = elements[key].type;
    *acc = SND_CTL_EXT_ACCESS_READWRITE;
    *count = elements[key].count;
    return 0;
}

static int fake_get_integer_info(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* imin, long* imax, long* istep) {
    (void)ext;
    *imin = 0;
    *imax = elements[key].max;
    *istep = 1;
    return 0;
}

/* Copies count longs from the element's first slot, so the stereo monitor volume fills value[0]
   and value[1]. */
static int fake_read_integer(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value) {
    fake_ctl_t* ctl = ext->private_data;
    memcpy(value, &ctl->values[first_value[key]], elements[key].count * sizeof(long));
    return 0;
}

/* Returns 1 when the new values differ from the stored ones and 0 when they match. The file is
   saved either way. */
static int fake_write_integer(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value) {
    fake_ctl_t* ctl = ext->private_data;
    long* stored = &ctl->values[first_value[key]];
    const size_t bytes = elements[key].count * sizeof(long);
    const int changed = memcmp(stored, value, bytes) != 0;
    memcpy(stored, value, bytes);
    save_values(ctl);
    return changed;
}

/* -EAGAIN tells ALSA that no event is pending; this control never queues one. */
static int fake_read_event(snd_ctl_ext_t* ext, snd_ctl_elem_id_t* id, unsigned int* event_mask) {
    (void)ext;
    (void)id;
    (void)event_mask;
    return -EAGAIN;
}

static const snd_ctl_ext_callback_t fake_callbacks = {
    .close = fake_close,
    .elem_count = fake_elem_count,
    .elem_list = fake_elem_list,
    .find_elem = fake_find_elem,
    .get_attribute = fake_get_attribute,
    .get_integer_info = fake_get_integer_info,
    .read_integer = fake_read_integer,
    .write_integer = fake_write_integer,
    .read_event = fake_read_event,
};

/* Reads "file" (required, -EINVAL without it) and "monitor" (a boolean, true when absent) from the
   plugin's configuration; other keys are ignored. */
SND_CTL_PLUGIN_DEFINE_FUNC(px300fake) {
    (void)root;
    const char* file = NULL;
    int monitor = 1;
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* item = snd_config_iterator_entry(i);
        const char* id = NULL;
        if (snd_config_get_id(item, &id) < 0) {
            continue;
        }
        if (strcmp(id, "file") == 0) {
            snd_config_get_string(item, &file);
        } else if (strcmp(id, "monitor") == 0) {
            monitor = snd_config_get_bool(item) != 0;
        }
    }
    if (file == NULL) {
        return -EINVAL;
    }
    fake_ctl_t* ctl = calloc(1, sizeof *ctl);
    /* calloc zeroes the struct; a failing pipe is reported as -ENOMEM as well. */
    if (ctl == NULL || pipe(ctl->pipe_fds) < 0) {
        free(ctl);
        return -ENOMEM;
    }
    ctl->file = strdup(file);
    /* With monitoring off only the capture switch and volume are exposed, although all five values
       are still loaded and saved. */
    ctl->elements = monitor ? ELEMENT_COUNT : MONITOR_SWITCH;
    load_values(ctl);
    ctl->ext.version = SND_CTL_EXT_VERSION;
    ctl->ext.card_idx = 0;
    strcpy(ctl->ext.id, "px300fake");
    strcpy(ctl->ext.driver, "px300fake");
    strcpy(ctl->ext.name, "Fake headset");
    strcpy(ctl->ext.longname, "Fake headset for tests");
    strcpy(ctl->ext.mixername, "Fake headset");
    ctl->ext.poll_fd = ctl->pipe_fds[0];
    ctl->ext.callback = &fake_callbacks;
    ctl->ext.private_data = ctl;
    /* On failure ctl is freed here; on success ALSA owns it and frees it later through the close
       callback. */
    const int error = snd_ctl_ext_create(&ctl->ext, name, mode);
    if (error < 0) {
        fake_close(&ctl->ext);
        return error;
    }
    *handlep = ctl->ext.handle;
    return 0;
}

SND_CTL_PLUGIN_SYMBOL(px300fake);
